/*
 * Plays the host for 24-bit plug-in tests. It records dongle commands and reads FakeHost's
 * recorded transfers back as 24-bit frames, device 1 first. It builds replies, firmware records
 * and status packets, and hands them to a view as WM_SPI_DATA messages. It can also clock each
 * transfer through a simulated chip and post that chip's reply. Gate24Fixture links the module to
 * this host in SetUp and unlinks it in TearDown, so every test starts with nothing recorded.
 */
#include "GateHost.h"

#include "FakeWire.h"

#include "DonglePackets.h"
#include "Gate24Frame.h"
#include "Gate24Module.h"
#include "JorvaneChip.h"

#include <mutex>

namespace {
// g_commands is read and written only under g_mutex, and Commands returns a copy taken under the
// lock.
std::mutex g_mutex;
std::vector<GateHost::Command> g_commands;
} // namespace

void GateHost::DataWord(std::uint8_t command, std::uint32_t value)
{
    std::lock_guard lock(g_mutex);
    g_commands.emplace_back(command, value);
}

std::vector<GateHost::Command> GateHost::Commands()
{
    std::lock_guard lock(g_mutex);
    return g_commands;
}

std::vector<std::uint32_t> GateHost::Words()
{
    std::vector<std::uint32_t> words;
    for (const FakeHost::Sent& f : FakeHost::SentFrames())
        if (f.code == 24)
            words.push_back(gate24::FrameAt(f.bits, 0));
    return words;
}

std::vector<GateHost::Transfer> GateHost::Transfers()
{
    std::vector<Transfer> transfers;
    for (const FakeHost::Sent& f : FakeHost::SentFrames()) {
        Transfer t;
        t.code = f.code;
        // A transfer of code c carries c / 24 frames, e.g. 72 gives three, read from entries
        // 24k..24k+23.
        for (int k = 0; k < int(f.code) / 24; ++k)
            t.frames.push_back(gate24::FrameAt(f.bits, k));
        transfers.push_back(t);
    }
    return transfers;
}

void GateHost::Reset()
{
    FakeHost::Reset();
    std::lock_guard lock(g_mutex);
    g_commands.clear();
}

void DeliverFrames(QObject* view, const std::vector<std::uint32_t>& frames, int bits)
{
    // The host hands on its 144-element bit array and the reply's length.
    BitVector array(144, 0);
    // The array always has 144 entries; frames past the sixth are dropped and the rest stay 0.
    for (std::size_t k = 0; k < frames.size() && k < 6; ++k)
        for (int i = 0; i < 24; ++i)
            array[24 * k + std::size_t(i)] = (frames[k] >> i) & 1u;
    // By default the length is 24 bits per frame, e.g. 48 for two frames. A shorter `bits` tells
    // the view the reply's length while the array still holds every frame.
    const int length = bits >= 0 ? bits : int(24 * frames.size());
    // As the reply to the oldest word not answered yet.
    FakeWire::Reply(array.data(), std::size_t(length),
                    [&] { SendMessageData(view, WM_SPI_DATA, WPARAM(length), array.data(), array.size()); });
}

// Keeps ten data bits and puts them in bits 17..8 with no CRC, e.g. data 0x5 gives frame 0x000500.
void DeliverData(QObject* view, std::uint32_t data) { DeliverFrames(view, {(data & 0x3FF) << 8}); }

void DeliverRecord(QObject* view, int major, int minor, int patch)
{
    DeliverRawRecord(view, {0x80, 0xFA, std::uint8_t(major), std::uint8_t(minor), std::uint8_t(patch)});
}

void DeliverRawRecord(QObject* view, const std::vector<std::uint8_t>& record)
{
    SendMessageData(view, WM_SPI_DATA, 0, record.data(), record.size());
}

void DeliverStatus(QObject* view, std::uint8_t command, std::uint8_t byte4, std::uint8_t byte5)
{
    std::vector<std::uint8_t> packet(16, 0);
    packet[0] = 0x80;
    packet[1] = command;
    packet[4] = byte4;
    packet[5] = byte5;
    // The command also rides in WPARAM bits 16 and up.
    SendMessageData(view, WM_SPI_DATA, WPARAM(command) << 16, packet.data(), packet.size());
}

void Gate24Fixture::SetUp()
{
    TestEnvironment::reset();
    GateHost::Reset();
    gate24::Module().Reset();
    // Links the module to the recording host window and its send-word callback, then to the
    // data-word recorder. Init must come after Reset.
    gate24::Module().Init(&host, &FakeHost::Send);
    gate24::Module().InitDataWordFunction(&GateHost::DataWord);
}

void Gate24Fixture::TearDown()
{
    GateHost::Reset();
    gate24::Module().Reset();
}

std::vector<std::uint32_t> ClockThrough(JorvaneChip& chip, const BitVector& bits, std::uint32_t length)
{
    SimSpiFrame frame;
    frame.bitCount = length;
    // The transfer is packed into length / 8 bytes, most significant bit first, as the dongle
    // clocks it.
    frame.mosi.resize(length / 8);
    DonglePackets::PackBits(bits, length, false, frame.mosi.data());
    const std::vector<std::uint8_t> miso = chip.Exchange(frame);
    BitVector reply(length, 0);
    // Reverses the order back: entry e takes bit length-1-e of the stream. With length 24, entry 0
    // comes from the lowest bit of the third byte.
    for (std::uint32_t e = 0; e < length; ++e) {
        const std::uint32_t taken = length - 1 - e;
        reply[e] = (miso[taken / 8] >> (7 - taken % 8)) & 1u;
    }
    std::vector<std::uint32_t> frames;
    for (std::uint32_t k = 0; k < length / 24; ++k)
        frames.push_back(gate24::FrameAt(reply, int(k)));
    return frames;
}

void AnswerFromChip(JorvaneChip& chip, std::function<QObject*()> target)
{
    // The chip is captured by reference, so it must stay alive as long as transfers can reach this
    // hook.
    FakeHost::SetOnFrame([&chip, target = std::move(target)](const FakeHost::Sent& f) {
        const std::vector<std::uint32_t> frames = ClockThrough(chip, f.bits, f.code);
        BitVector reply(144, 0);
        for (std::size_t k = 0; k < frames.size() && k < 6; ++k)
            for (int i = 0; i < 24; ++i)
                reply[24 * k + std::size_t(i)] = (frames[k] >> i) & 1u;
        // Posted rather than sent, with the transfer's number, so the wire matches the reply to
        // its own transfer as the host's reader does.
        FakeWire::PostReply(target(), f.number, f.code, QByteArray(reinterpret_cast<const char*>(reply.data()), 144));
    });
}
