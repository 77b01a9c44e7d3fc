#include "GateHost.h"

#include "Gate24Frame.h"
#include "Gate24Module.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::vector<GateHost::Frame> g_frames;
std::vector<GateHost::Command> g_commands;
bool g_result = true;
std::function<void(const GateHost::Frame&)> g_onFrame;
} // namespace

bool GateHost::Send(const BitVector* bits, WordCode code)
{
    Frame frame{bits ? *bits : BitVector{}, code};
    std::function<void(const Frame&)> hook;
    bool result;
    {
        std::lock_guard lock(g_mutex);
        g_frames.push_back(frame);
        hook = g_onFrame;
        result = g_result;
    }
    if (hook && result)
        hook(frame);
    return result;
}

void GateHost::DataWord(std::uint8_t command, std::uint32_t value)
{
    std::lock_guard lock(g_mutex);
    g_commands.emplace_back(command, value);
}

void GateHost::Reset()
{
    std::lock_guard lock(g_mutex);
    g_frames.clear();
    g_commands.clear();
    g_result = true;
    g_onFrame = nullptr;
}

std::vector<GateHost::Frame> GateHost::Frames()
{
    std::lock_guard lock(g_mutex);
    return g_frames;
}

std::vector<std::uint32_t> GateHost::Words()
{
    std::vector<std::uint32_t> words;
    for (const Frame& f : Frames())
        if (f.code == 24)
            words.push_back(gate24::FrameAt(f.bits, 0));
    return words;
}

std::vector<GateHost::Command> GateHost::Commands()
{
    std::lock_guard lock(g_mutex);
    return g_commands;
}

void GateHost::SetResult(bool ok)
{
    std::lock_guard lock(g_mutex);
    g_result = ok;
}

void GateHost::SetOnFrame(std::function<void(const Frame&)> hook)
{
    std::lock_guard lock(g_mutex);
    g_onFrame = std::move(hook);
}

void DeliverFrames(QObject* view, const std::vector<std::uint32_t>& frames, int bits)
{
    // The host hands on its 144-element bit array and the reply's length.
    BitVector array(144, 0);
    for (std::size_t k = 0; k < frames.size() && k < 6; ++k)
        for (int i = 0; i < 24; ++i)
            array[24 * k + std::size_t(i)] = (frames[k] >> i) & 1u;
    const int length = bits >= 0 ? bits : int(24 * frames.size());
    SendMessageData(view, WM_SPI_DATA, WPARAM(length), array.data(), array.size());
}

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
    SendMessageData(view, WM_SPI_DATA, WPARAM(command) << 16, packet.data(), packet.size());
}

void Gate24Fixture::SetUp()
{
    TestEnvironment::reset();
    GateHost::Reset();
    gate24::Module().Reset();
    gate24::Module().Init(&host, &GateHost::Send);
    gate24::Module().InitDataWordFunction(&GateHost::DataWord);
}

void Gate24Fixture::TearDown()
{
    GateHost::Reset();
    gate24::Module().Reset();
}
