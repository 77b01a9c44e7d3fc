/*
 * Drives the simulated dongle by hand through bulk and control transfers and checks its replies,
 * packet kinds, per-port chip models, read sizing, injected faults, firmware update, bounded
 * record and late replies. Most tests build a SimDongle from a profile, or a SimBackend that
 * attaches them. They submit Transfer objects whose completion callback stores the outcome under a
 * lock, then inspect that outcome with the dongle's logs and state. Write expects an OUT transfer
 * to complete inside SubmitBulk, while Read takes a reply only if one is already there and cancels
 * otherwise. Late replies arrive on the dongle's reply thread, so those tests keep reads pending
 * beforehand, wait on them with a bound, and keep the Transfers alive longer than the dongle.
 */
#include "DonglePackets.h"
#include "SimBackend.h"
#include "SimChipCatalog.h"
#include "SimDongle.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Snapshot of one completed transfer; the defaults (Pending status, empty data) are what Write
// returns when its transfer did not complete, so a failed expectation there still leaves a value
// to compare.
struct Outcome
{
    USBIO_STATUS status = UsbStatus::Pending;
    Bytes data;
    // when and thread let the late-reply tests check that a reply came no earlier than due and
    // whether it was delivered on the test's own thread or on the reply thread.
    Clock::time_point when{};
    std::thread::id thread{};
};

// One transfer driven by hand: the simulator completes it on the calling thread, or a late
// reply on the dongle's reply thread.
class Transfer
{
public:
    // m_data is moved in before m_t points at it, and m_t.done captures this, so a Transfer must
    // stay at one address while submitted; the tests keep several in std::deque, whose
    // emplace_back never moves existing elements.
    Transfer(std::uint8_t endpoint, Bytes data) : m_data(std::move(data))
    {
        m_t.endpoint = endpoint;
        m_t.data = m_data.data();
        m_t.length = std::uint32_t(m_data.size());
        // Runs on whichever thread completes the transfer and keeps only the first length bytes
        // the dongle reports, so a 5-byte short reply into a 16-byte buffer yields 5 bytes of
        // data.
        m_t.done = [this](USBIO_STATUS status, std::uint32_t length) {
            std::lock_guard lock(m_lock);
            m_outcome = Outcome{status, Bytes(m_data.begin(), m_data.begin() + length), Clock::now(),
                                std::this_thread::get_id()};
            // Counted apart from m_outcome, which a second completion would simply overwrite; the
            // cancellation test relies on this count staying at 1.
            ++m_completions;
            m_completed.notify_all();
        };
    }
    // The raw transfer handed to SubmitBulk and Cancel; it points into this object.
    UsbBulkTransfer& Raw() { return m_t; }
    // Non-blocking check: nullopt while the transfer is still pending.
    std::optional<Outcome> Result() const
    {
        std::lock_guard lock(m_lock);
        return m_outcome;
    }
    // Waits (bounded) for the completion.
    std::optional<Outcome> Wait(milliseconds bound = milliseconds(10000)) const
    {
        std::unique_lock lock(m_lock);
        // The predicate guards against spurious wakeups; if bound passes first the still-empty
        // outcome is returned, so a missing reply fails an assertion instead of hanging the test.
        m_completed.wait_for(lock, bound, [&] { return m_outcome.has_value(); });
        return m_outcome;
    }
    int Completions() const
    {
        std::lock_guard lock(m_lock);
        return m_completions;
    }

private:
    Bytes m_data;
    UsbBulkTransfer m_t;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_completed;
    std::optional<Outcome> m_outcome;
    int m_completions = 0;
};

// Endpoint 0x02 is the OUT pipe in every test here.
Outcome Write(SimDongle& dongle, const Bytes& packet)
{
    Transfer t(0x02, packet);
    // The simulator is expected to take and complete a write inside SubmitBulk, so the result is
    // checked straight after the call.
    EXPECT_EQ(dongle.SubmitBulk(t.Raw()), UsbStatus::Success);
    EXPECT_TRUE(t.Result().has_value());
    return t.Result().value_or(Outcome{});
}

// A read that completes now, or nothing (it is cancelled again).
std::optional<Outcome> Read(SimDongle& dongle, std::size_t size)
{
    // Endpoint 0x81 is the IN pipe; the buffer is prefilled with 0xEE, but only the bytes the
    // dongle reports are copied into the outcome.
    Transfer t(0x81, Bytes(size, 0xEE));
    EXPECT_EQ(dongle.SubmitBulk(t.Raw()), UsbStatus::Success);
    if (t.Result())
        return t.Result();
    // t goes out of scope on return, so a read that found no reply waiting is cancelled before
    // that happens, and it counts as no reply.
    dongle.Cancel(t.Raw());
    return std::nullopt;
}

// Builds a word packet: byte 0 is the bit count, byte 1 the flags, byte 2 fixed, and the value's
// low length/8 bytes (at most 8) go big-endian from byte 4.
Bytes Word16(std::uint32_t length, std::uint64_t value, std::uint8_t flags = 0x30)
{
    // Packets for more than 96 bits are 32 bytes, others 16; Word16(144, 1) is 32 bytes, and with
    // length/8 = 18 its lowest value byte lands at p[4 + 18 - 1] = p[21].
    Bytes p(length > 96 ? 32 : 16, 0);
    p[0] = std::uint8_t(length);
    p[1] = flags;
    p[2] = 0x02;
    // Worked: Word16(16, 0xBEEF) has length/8 = 2, so i = 0 writes 0xEF to p[5] and i = 1 writes
    // 0xBE to p[4]; a 14-bit word has length/8 = 1 and keeps only its low byte, which is why the
    // 0x2A5 case expects 0xA5 alone.
    for (std::uint32_t i = 0; i < length / 8 && i < 8; ++i)
        p[4 + length / 8 - 1 - i] = std::uint8_t(value >> (8 * i));
    return p;
}

// Copies a 16-byte command packet from DonglePackets into the Bytes type that Write takes.
Bytes Vector(const std::array<std::uint8_t, 16>& a)
{
    return Bytes(a.begin(), a.end());
}

// The IN lines of a trace file, as the bytes they show.
std::vector<Bytes> TracedReplies(const QString& path)
{
    // A missing or unreadable file gives an empty list, which the tests expecting no IN line read
    // as nothing traced.
    std::vector<Bytes> replies;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return replies;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("IN"))
            continue;
        Bytes bytes;
        // Everything after "IN" is split on whitespace and each token parsed as hex, so "IN 10 30"
        // gives {0x10, 0x30}; a token that is not hex becomes 0.
        for (const QByteArray& hex : line.mid(2).simplified().split(' '))
            if (!hex.isEmpty())
                bytes.push_back(std::uint8_t(hex.toUInt(nullptr, 16)));
        replies.push_back(bytes);
    }
    return replies;
}

} // namespace

// The same request goes to three profiles: Gen1 answers with a reply of its own, while the legacy
// profile returns the request byte for byte and also acts on it, as Output8 shows.
TEST(SimDongle, VersionRepliesAndTheOldFirmwaresEcho)
{
    const Bytes request = {0x89, 0x30, 0x00, 0, 0, 0, 0, 0}; // output 8 high
    SimDongle gen1(SimProfile::Gen1());
    Write(gen1, request);
    auto reply = Read(gen1, 8);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data, (Bytes{0xFA, 2, 0, 0, 0, 0, 0, 0}));

    SimDongle legacy(SimProfile::Legacy());
    Write(legacy, request);
    reply = Read(legacy, 8);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data, (Bytes{0x89, 0x30, 0x00, 0, 0, 0, 0, 0}));
    EXPECT_EQ(legacy.Output8(), 1);

    SimDongle lark(SimProfile::Larkspur547());
    Write(lark, {0x09, 0x30, 0, 0, 0, 0, 0, 0});
    reply = Read(lark, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data, (Bytes{0xFA, 5, 4, 7, 0, 0, 0, 0})) << "an 8-byte reply ends a 16-byte read";
    EXPECT_TRUE(lark.Violations().empty());
}

// The cases run in order against one dongle, so state carries forward: the outputs-only packet
// sets the start pulse width checked at the end, the reference-clock packet sets RefClock to 7,
// and the exit frame, last, clears the outputs.
TEST(SimDongle, PacketKindsAndTheirReplies)
{
    SimDongle dongle(SimProfile::Larkspur547());
    struct Case
    {
        const char* name;
        Bytes packet;
        SimOutRecord::Kind kind;
        std::optional<Bytes> reply;
    } cases[] = {
        {"word echoes header and data", Word16(16, 0xBEEF), SimOutRecord::Kind::Word,
         Bytes{0x10, 0x30, 0x02, 0x00, 0xBE, 0xEF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"outputs-only echoes the header", {0x20, 0x70, 0x82, 0x0F, 105, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         SimOutRecord::Kind::OutputsOnly, Bytes{0x20, 0x70, 0x82, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ADC command", Vector(DonglePackets::BuildCommandPacket(1, 3)), SimOutRecord::Kind::Command,
         SimDongle::StatusPacket(1, 0x4321)},
        {"input status", Vector(DonglePackets::BuildCommandPacket(5, 0)), SimOutRecord::Kind::Command,
         SimDongle::StatusPacket(5, 0x0100)},
        {"PWM command: no reply", Vector(DonglePackets::BuildCommandPacket(6, 0x2805)), SimOutRecord::Kind::Command,
         std::nullopt},
        {"reference clock: no reply", Vector(DonglePackets::BuildReferenceClockPacket(7)),
         SimOutRecord::Kind::ReferenceClock, std::nullopt},
        {"a user's 14-bit word is answered", Word16(14, 0x2A5), SimOutRecord::Kind::Word,
         Bytes{0x0E, 0x30, 0x02, 0x00, 0xA5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"exit frame: no reply", Word16(14, 0), SimOutRecord::Kind::ExitFrame, std::nullopt},
    };
    // Set before the cases so the ADC command with argument 3 reads 0x4321 back in its status
    // packet.
    dongle.SetAdc(3, 0x4321);
    dongle.SetInput(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(dongle, c.packet).status, UsbStatus::Success);
        // OutLog().back() is the record of the packet just written; Word16(14, 0x2A5) and
        // Word16(14, 0) differ only in value, yet the second is logged as an exit frame.
        EXPECT_EQ(dongle.OutLog().back().kind, c.kind);
        const auto reply = Read(dongle, 16);
        // A case with no reply expects Read to find nothing and cancel its read.
        ASSERT_EQ(reply.has_value(), c.reply.has_value());
        if (reply)
            EXPECT_EQ(reply->data, *c.reply);
    }
    EXPECT_EQ(dongle.RefClock(), 7);
    EXPECT_EQ(dongle.Outputs(), 0) << "the exit frame clears the outputs";
    EXPECT_EQ(dongle.StartPulseWidth(), 105);
    EXPECT_TRUE(dongle.Violations().empty());

    // The wrong generation is a violation.
    Write(dongle, {0x08, 0x30, 0, 0x12, 0, 0, 0, 0});
    // Each dongle logs one violation: the Larkspur547 one for the 8-byte packet just above, the
    // Gen1 one for a 16-byte word it then ignores.
    SimDongle old(SimProfile::Gen1());
    Write(old, Word16(16, 1));
    EXPECT_FALSE(Read(old, 8)) << "ignored, no reply";
    EXPECT_EQ(dongle.Violations().size(), 1u);
    EXPECT_EQ(old.Violations().size(), 1u);
}

// Chip models attach per port number; a port with no model answers with the mosi bytes unchanged.
TEST(SimDongle, ChipModelsAnswerPerPort)
{
    struct Inverter : SimChipModel
    {
        std::vector<std::uint8_t> Exchange(const SimSpiFrame& f) override
        {
            lastBits = f.bitCount;
            auto out = f.mosi;
            for (auto& b : out)
                b = std::uint8_t(~b);
            return out;
        }
        std::uint32_t lastBits = 0;
    };
    auto chip = std::make_shared<Inverter>();
    SimDongle dongle(SimProfile::Larkspur547());
    dongle.SetChipModel(1, chip);
    // Flags 0xB0 instead of the default 0x30 address port 1; the inverter turns the bytes 0x00
    // 0xFF into 0xFF 0x00 at reply bytes 4 and 5.
    Write(dongle, Word16(16, 0x00FF, 0xB0)); // port 1
    auto reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data[4], 0xFF);
    EXPECT_EQ(reply->data[5], 0x00);
    // The frame reports the word's 16 bits.
    EXPECT_EQ(chip->lastBits, 16u);
    Write(dongle, Word16(16, 0x00FF)); // port 0: loopback
    reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data[5], 0xFF);

    // Scripted answers first, then the fallback; a late chip answers with the frame before.
    auto scripted = std::make_shared<SimScriptedChip>([](const SimSpiFrame& f) { return SimChipModel::BytesOf(0x77, f.mosi.size()); });
    // The queued answer serves the first frame and the fallback lambda, 0x77 in every byte, the
    // second; Frames() records both exchanges.
    scripted->Queue({0x12, 0x34});
    dongle.SetChipModel(0, scripted);
    // Two writes before two reads: the replies wait in the dongle and the reads take them in
    // order.
    Write(dongle, Word16(16, 0));
    Write(dongle, Word16(16, 0));
    EXPECT_EQ(Read(dongle, 16)->data[5], 0x34);
    EXPECT_EQ(Read(dongle, 16)->data[5], 0x77);
    ASSERT_EQ(scripted->Frames().size(), 2u);
    // The delay-line chip answers each frame with the one before it, so the first read sees 0x00
    // and the second sees 0xAA from the previous word.
    dongle.SetChipModel(0, std::make_shared<SimDelayLineChip>());
    Write(dongle, Word16(16, 0xAAAA));
    Write(dongle, Word16(16, 0x5555));
    EXPECT_EQ(Read(dongle, 16)->data[4], 0x00);
    EXPECT_EQ(Read(dongle, 16)->data[4], 0xAA);
}

// SetInput gives input 0 level 1 and input 1 level 0 and the board reports the opposite, so the
// command-5 status reads 0x0001 with the board and 0x0100 once a loopback chip, which drives none,
// replaces it.
TEST(SimDongle, AChipWhoseBoardDrivesTheInputsDecidesTheirLevels)
{
    struct Board : SimChipModel
    {
        std::vector<std::uint8_t> Exchange(const SimSpiFrame& f) override { return f.mosi; }
        std::optional<std::array<std::uint8_t, 2>> InputLevels() const override { return std::array<std::uint8_t, 2>{0, 1}; }
    };
    SimDongle dongle(SimProfile::Larkspur547());
    dongle.SetInput(0, 1);
    dongle.SetInput(1, 0);
    dongle.SetChipModel(0, std::make_shared<Board>());
    Write(dongle, Vector(DonglePackets::BuildCommandPacket(5, 0)));
    EXPECT_EQ(Read(dongle, 16)->data, SimDongle::StatusPacket(5, 0x0001));
    Write(dongle, Vector(DonglePackets::BuildCommandPacket(2, 0)));
    EXPECT_EQ(Read(dongle, 16)->data, SimDongle::StatusPacket(2, 0x0000));
    // A chip that does not drive them leaves the dongle's own.
    dongle.SetChipModel(0, std::make_shared<SimLoopbackChip>());
    Write(dongle, Vector(DonglePackets::BuildCommandPacket(5, 0)));
    EXPECT_EQ(Read(dongle, 16)->data, SimDongle::StatusPacket(5, 0x0100));
}

TEST(SimDongle, ReadSizesAndPacketSizes)
{
    // 144 bits need a 32-byte reply: wide reads take it, 16-byte reads overflow.
    SimDongle dongle(SimProfile::Larkspur547());
    // Word16(144, 1) is a 32-byte packet: its 32-byte reply fits a 32-byte read, while a 16-byte
    // read ends with Babble, the USB status for more data than the buffer holds.
    Write(dongle, Word16(144, 1));
    auto wide = Read(dongle, 32);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->status, UsbStatus::Success);
    EXPECT_EQ(wide->data.size(), 32u);
    Write(dongle, Word16(144, 1));
    auto narrow = Read(dongle, 16);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->status, UsbStatus::Babble);

    // With 16-byte USB packets a 32-byte read does not end on a 16-byte reply: two merge.
    SimProfile small = SimProfile::Larkspur547();
    small.maxPacketSize = 16;
    SimDongle merged(small);
    Write(merged, Word16(16, 0x1111));
    Write(merged, Word16(16, 0x2222));
    auto both = Read(merged, 32);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->data.size(), 32u);
    // The first word's value sits at byte 4 of the first reply and the second's at byte 16 + 4 =
    // 20.
    EXPECT_EQ(both->data[4], 0x11);
    EXPECT_EQ(both->data[20], 0x22);
}

TEST(SimDongle, ReplyFaults)
{
    SimDongle dongle(SimProfile::Larkspur547());
    // The dropped reply leaves Read with nothing; ShortenNextReply(5) cuts the next reply to 5
    // bytes, and FailNextReads fails the next read with the given status even with no write before
    // it.
    dongle.DropNextReplies(1);
    Write(dongle, Word16(16, 1));
    EXPECT_FALSE(Read(dongle, 16));
    dongle.ShortenNextReply(5);
    Write(dongle, Word16(16, 0xABCD));
    auto reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data.size(), 5u);
    dongle.FailNextReads(1, UsbStatus::PoweredDown);
    reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, UsbStatus::PoweredDown);

    // A read waits for the reply; an unsolicited status packet completes it.
    Transfer pending(0x81, Bytes(16, 0));
    // Submitted with no reply waiting, so it stays pending until the injected status packet
    // completes it, before InjectStatusPacket returns.
    dongle.SubmitBulk(pending.Raw());
    EXPECT_FALSE(pending.Result());
    dongle.InjectStatusPacket(2, 0);
    ASSERT_TRUE(pending.Result());
    EXPECT_EQ(pending.Result()->data, SimDongle::StatusPacket(2, 0));

    // Unplugged: what is in flight ends with "removed", and nothing new starts.
    Transfer held(0x02, Word16(16, 1));
    // The next OUT transfer stays pending; Detach completes it with DeviceRemoved, and a transfer
    // submitted afterwards is refused at once with the same status.
    dongle.HoldNextWrite();
    dongle.SubmitBulk(held.Raw());
    EXPECT_FALSE(held.Result());
    dongle.Detach();
    ASSERT_TRUE(held.Result());
    EXPECT_EQ(held.Result()->status, UsbStatus::DeviceRemoved);
    Transfer late(0x81, Bytes(16, 0));
    EXPECT_EQ(dongle.SubmitBulk(late.Raw()), UsbStatus::DeviceRemoved);
}

TEST(SimDongle, FirmwareUpdateFromApplicationToBootLoaderAndBack)
{
    SimBackend backend;
    auto app = backend.Attach(SimProfile::Gen1(), 1, "2");
    // Vendor requests are refused until the update-mode frame.
    EXPECT_EQ(app->ControlOut(0x40, 0x82, 0x7000, 0xEBFF, nullptr, 0, 5000), UsbStatus::StallPid);
    // This frame sets InUpdateMode; from then on word packets get no reply.
    Write(*app, {0x10, 0x37, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(app->InUpdateMode());
    Write(*app, {0x10, 0x30, 0, 0x12, 0x34, 0, 0, 0});
    EXPECT_FALSE(Read(*app, 8)) << "no answers in update mode";

    // Replug returns the dongle that comes back, here the boot loader with product id 0xFFFF and
    // no OUT endpoint 0x02.
    auto loader = backend.Replug(app);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->Profile().productId, 0xFFFF);
    EXPECT_FALSE(loader->HasEndpoint(0x02));
    // Vendor request 0x82 is accepted at each 0x200 step from 0x7000 up to 0xEBFF; the loader
    // stays a loader, and a replug with nothing programmed returns the boot loader again.
    for (int address = 0x7000; address < 0xEBFF; address += 0x200)
        ASSERT_EQ(loader->ControlOut(0x40, 0x82, std::uint16_t(address), 0xEBFF, nullptr, 0, 5000), UsbStatus::Success);
    EXPECT_EQ(loader->Profile().productId, 0xFFFF);
    EXPECT_EQ(backend.Replug(loader)->Profile().productId, 0xFFFF) << "nothing programmed: boot loader again";
    // The dongle from that replug was used only inside the expectation, so the current one is
    // taken from the backend's list.
    loader = backend.Dongles()[0];

    const Bytes block(64, 0x3C);
    // The same 64-byte block with request 0x81 is refused with a stall at 0x7041 and accepted at
    // 0x7040, where Flash() then shows it; request 0x88 is accepted after that.
    EXPECT_EQ(loader->ControlOut(0x40, 0x81, 0x7041, 0x7081, block.data(), 64, 5000), UsbStatus::StallPid);
    EXPECT_EQ(loader->ControlOut(0x40, 0x81, 0x7040, 0x7080, block.data(), 64, 5000), UsbStatus::Success);
    EXPECT_EQ(loader->Flash()[0x7040], 0x3C);
    EXPECT_EQ(loader->ControlOut(0x40, 0x88, 0, 0, nullptr, 0, 5000), UsbStatus::Success);
    EXPECT_TRUE(loader->Violations().empty());

    // After these requests a replug yields the application profile: product id 0x0017, major 2,
    // OUT endpoint present, and a 0xFA-led reply to the 0x09 packet as in the first test.
    auto programmed = backend.Replug(loader);
    const SimProfile p = programmed->Profile();
    EXPECT_EQ(p.productId, 0x0017);
    EXPECT_EQ(p.major, 2);
    EXPECT_TRUE(programmed->HasEndpoint(0x02));
    Write(*programmed, {0x09, 0x30, 0, 0, 0, 0, 0, 0});
    auto version = Read(*programmed, 8);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->data[0], 0xFA);
}

TEST(SimDongle, EnvironmentPutsTheLunmarkChipBehindThePins)
{
    ::setenv("TAMBOR_SIM_CHIP", "lunmark", 1);
    // The variable is read when the backend is created and removed straight after, so the plain
    // backend below and later tests see no setting.
    auto backend = CreateSimBackendFromEnvironment();
    ::unsetenv("TAMBOR_SIM_CHIP");
    ASSERT_EQ(backend->Dongles().size(), 1u);
    SimDongle& dongle = *backend->Dongles().front();
    // Write 0xC1 to register 0x1D, then read it back: the chip answers the stored value.
    Write(dongle, Word16(32, 0x3B0000C1));
    ASSERT_TRUE(Read(dongle, 16));
    Write(dongle, Word16(32, 0x3A000000));
    auto reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(Bytes(reply->data.begin() + 4, reply->data.begin() + 8), (Bytes{0x00, 0x00, 0x00, 0xC1}));
    // Without the setting the dongle loops the word back.
    auto plain = CreateSimBackendFromEnvironment();
    SimDongle& loop = *plain->Dongles().front();
    Write(loop, Word16(32, 0x3A000000));
    reply = Read(loop, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(Bytes(reply->data.begin() + 4, reply->data.begin() + 8), (Bytes{0x3A, 0x00, 0x00, 0x00}));
}

TEST(SimDongle, ChipCatalogMakesEveryListedChipAndNoOther)
{
    const QStringList names = SimChipNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        EXPECT_TRUE(MakeSimChip(name)) << name.toStdString();
        // Names are also accepted in upper case and padded with spaces.
        EXPECT_TRUE(MakeSimChip(QLatin1String(" ") + name.toUpper() + QLatin1String(" "))) << name.toStdString();
        // Each call gives a chip of its own, so two dongles never share a register file.
        EXPECT_NE(MakeSimChip(name), MakeSimChip(name));
    }
    // An unknown name and an empty string both give no chip.
    EXPECT_FALSE(MakeSimChip(QStringLiteral("nochip")));
    EXPECT_FALSE(MakeSimChip(QString()));
}

TEST(SimDongle, KeepsABoundedRecordOfAnEndlessStream)
{
    // A continuous send for hours must not fill the memory with the dongle's record.
    SimDongle dongle(SimProfile::Larkspur547());
    const std::size_t words = SimDongle::kRecordLimit + 1000;
    // Each word is read back at once, so replies never pile up and hold later writes back.
    for (std::size_t i = 0; i < words; ++i) {
        Write(dongle, Word16(16, i));
        ASSERT_TRUE(Read(dongle, 16));
    }
    // OutCount counts every write while OutLog keeps only the last kRecordLimit; the newest
    // record's mosi is the loop index words - 1 as two big-endian bytes.
    EXPECT_EQ(dongle.OutCount(), words);
    const std::vector<SimOutRecord> log = dongle.OutLog();
    ASSERT_EQ(log.size(), SimDongle::kRecordLimit);
    EXPECT_EQ(log.back().mosi, (Bytes{std::uint8_t((words - 1) >> 8), std::uint8_t(words - 1)})) << "the newest are kept";
    // The count is already reached, so this holds even with 0 as the second argument.
    EXPECT_TRUE(dongle.WaitForOutCount(words, 0));
}

namespace {

// Matches the 80 in the fault strings "late:2:80" and "latency:80" and the SetReplyLatency case,
// so every late reply is checked against one bound.
constexpr milliseconds kLate(80);

// Word 3 gives Word16(16, 0x1103) with 0x11 and 0x03 at bytes 4 and 5, so each word's reply
// differs from the others.
Bytes WordReply(int word)
{
    return Word16(16, 0x1100 + std::uint64_t(word)); // the loopback's reply is the word itself
}

// One row per read the host keeps pending, in the order the replies must arrive.
struct ExpectedReply
{
    int word;            // 0: the status packet
    std::size_t size;
    int notBeforeWord;   // comes kLate after that word at the earliest; 0: inside its own write
};

// faults goes through SimFaults::Parse; statusAfterWord injects a status packet right after that
// word's write.
struct DelayCase
{
    const char* name;
    const char* faults;
    milliseconds latency;       // SetReplyLatency
    int words;
    int statusAfterWord;        // a status packet the firmware sends after that word (0: none)
    std::vector<ExpectedReply> replies;
};

} // namespace

TEST(SimDongle, LateRepliesComeFromTheReplyThreadInOrderAndNoEarlierThanDue)
{
    // In the first case word 1's reply comes inside its write; word 2's reply, the status packet
    // and word 3's reply come no earlier than kLate after word 2, and word 4's no earlier than
    // kLate after word 4. The drop cases have fewer rows than words.
    const DelayCase cases[] = {
        {"late:2 holds up the word and the status packet behind it", "late:2:80", milliseconds(0), 4, 2,
         {{1, 16, 0}, {2, 16, 2}, {0, 16, 2}, {3, 16, 2}, {4, 16, 4}}},
        {"latency:MS delays every word reply", "latency:80", milliseconds(0), 3, 0,
         {{1, 16, 1}, {2, 16, 2}, {3, 16, 3}}},
        {"SetReplyLatency delays every word reply", "", kLate, 3, 0, {{1, 16, 1}, {2, 16, 2}, {3, 16, 3}}},
        {"a dropped late reply holds nothing up", "drop:2,late:2:80", milliseconds(0), 4, 0, {{1, 16, 0}, {3, 16, 0}}},
        {"a dropped reply between late ones", "drop:3,late:2:80", milliseconds(0), 4, 0,
         {{1, 16, 0}, {2, 16, 2}, {4, 16, 4}}},
        {"a short reply can be late", "short:2,late:2:80", milliseconds(0), 3, 0, {{1, 16, 0}, {2, 5, 2}, {3, 16, 2}}},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString trace = dir.filePath(QStringLiteral("trace.txt"));
        std::deque<Transfer> reads; // outlives the dongle and its reply thread
        SimDongle dongle(SimProfile::Larkspur547());
        dongle.SetTracePath(trace);
        SimFaults faults;
        ASSERT_TRUE(SimFaults::Parse(QString::fromLatin1(c.faults), &faults, nullptr));
        dongle.SetFaults(faults);
        dongle.SetReplyLatency(c.latency);
        // The host keeps a read pending for every reply to come.
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            // All reads are submitted before the first write, so reads[i] is the read that
            // receives the i-th reply.
            reads.emplace_back(0x81, Bytes(16, 0));
            ASSERT_EQ(dongle.SubmitBulk(reads.back().Raw()), UsbStatus::Success);
        }
        // Indexed by word number; index 0 stays unused because notBeforeWord 0 means no late
        // bound.
        std::vector<Clock::time_point> written(std::size_t(c.words) + 1);
        for (int word = 1; word <= c.words; ++word) {
            written[std::size_t(word)] = Clock::now();
            Write(dongle, WordReply(word));
            if (word == c.statusAfterWord)
                dongle.InjectStatusPacket(2, 0x0100);
            for (std::size_t i = 0; i < c.replies.size(); ++i) {
                const ExpectedReply& e = c.replies[i];
                // Checked right after the write, before any late reply could come, so a reply that
                // arrives only later fails here.
                if (e.word == word && e.notBeforeWord == 0) {
                    EXPECT_TRUE(reads[i].Result()) << "reply to word " << word << " comes inside its write";
                }
            }
        }
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            const ExpectedReply& e = c.replies[i];
            // Bounded wait; late replies arrive on the reply thread meanwhile.
            const std::optional<Outcome> got = reads[i].Wait();
            ASSERT_TRUE(got) << "reply " << i;
            EXPECT_EQ(got->status, UsbStatus::Success);
            Bytes expected = e.word ? WordReply(e.word) : SimDongle::StatusPacket(2, 0x0100);
            // Trims the expectation to the reply's size, 5 bytes for the short fault.
            expected.resize(e.size);
            EXPECT_EQ(got->data, expected) << "reply " << i;
            if (e.notBeforeWord) {
                // A late reply must come at least kLate after the word it names and from a thread
                // other than the test's; an immediate one comes on the test's own thread, inside
                // SubmitBulk.
                EXPECT_GE(got->when, written[std::size_t(e.notBeforeWord)] + kLate) << "reply " << i;
                EXPECT_NE(got->thread, std::this_thread::get_id()) << "reply " << i;
            } else {
                EXPECT_EQ(got->thread, std::this_thread::get_id()) << "reply " << i;
            }
        }
        // The trace shows each reply as it went out.
        std::vector<Bytes> delivered;
        // A read that never completed contributes empty data, so a missing reply also shows as a
        // mismatch with the trace.
        for (const Transfer& read : reads)
            delivered.push_back(read.Result().value_or(Outcome{}).data);
        EXPECT_EQ(TracedReplies(trace), delivered);
    }
}

TEST(SimDongle, ACancelledReadIsNotCompletedLaterByTheReplyThread)
{
    // Declared before the dongle so they outlive it and its reply thread.
    Transfer cancelled(0x81, Bytes(16, 0)), next(0x81, Bytes(16, 0));
    SimDongle dongle(SimProfile::Larkspur547());
    ASSERT_EQ(dongle.SubmitBulk(cancelled.Raw()), UsbStatus::Success);
    ASSERT_EQ(dongle.SubmitBulk(next.Raw()), UsbStatus::Success);
    // Only word 1's reply is delayed; the cancel below comes while that reply is still on its way.
    dongle.DelayNextReply(milliseconds(500));
    const Clock::time_point written = Clock::now();
    Write(dongle, WordReply(1));
    dongle.Cancel(cancelled.Raw());
    ASSERT_TRUE(cancelled.Result());
    // The cancel completes the first read at once with Cancelled.
    EXPECT_EQ(cancelled.Result()->status, UsbStatus::Cancelled);
    // The late reply goes to the read still pending when it is due.
    const std::optional<Outcome> got = next.Wait();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->data, WordReply(1));
    EXPECT_GE(got->when, written + milliseconds(500));
    // A second completion would raise this to 2, so the late reply went to next alone.
    EXPECT_EQ(cancelled.Completions(), 1);
    // DelayNextReply was for one reply only.
    Transfer after(0x81, Bytes(16, 0));
    ASSERT_EQ(dongle.SubmitBulk(after.Raw()), UsbStatus::Success);
    // Without a delay this reply completes inside the write.
    Write(dongle, WordReply(2));
    ASSERT_TRUE(after.Result());
    EXPECT_EQ(after.Result()->data, WordReply(2));
}

TEST(SimDongle, UnplugAndTheBackendGoingAwayEndTheReplyThreadWithoutWaitingForTheReply)
{
    // Far later than any test runs: only a reply thread that ends at once lets these finish.
    const milliseconds never(60000);
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    // Declared first so they outlive the backend and its dongles.
    Transfer read(0x81, Bytes(16, 0)), kept(0x81, Bytes(16, 0));
    auto backend = std::make_shared<SimBackend>();
    backend->SetTracePath(trace);
    std::shared_ptr<SimDongle> dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_EQ(dongle->SubmitBulk(read.Raw()), UsbStatus::Success);
    dongle->DelayNextReply(never);
    Write(*dongle, WordReply(1));
    // The write has been taken, but its reply is not out yet, so no IN line exists.
    EXPECT_TRUE(TracedReplies(trace).empty()) << "the IN line is written when the reply goes out";
    // Detach runs on another thread so the bounded wait below shows whether it returned while the
    // reply was still 60 s away.
    auto unplugged = std::async(std::launch::async, [&] { backend->Detach(dongle); });
    ASSERT_EQ(unplugged.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_TRUE(read.Result());
    EXPECT_EQ(read.Result()->status, UsbStatus::DeviceRemoved);
    // The pending read ended with DeviceRemoved, and the held reply never went out, so it is never
    // traced.
    EXPECT_TRUE(TracedReplies(trace).empty());

    // A dongle the backend takes with it, a reply still on its way to a pending read.
    std::shared_ptr<SimDongle> other = backend->Attach(SimProfile::Larkspur547());
    ASSERT_EQ(other->SubmitBulk(kept.Raw()), UsbStatus::Success);
    other->SetReplyLatency(never);
    Write(*other, WordReply(2));
    std::weak_ptr<SimDongle> watched = other;
    // Dropping both test-side pointers leaves the backend as the last owner, so resetting it must
    // destroy the dongle, which watched confirms.
    other.reset();
    dongle.reset();
    auto gone = std::async(std::launch::async, [&] { backend.reset(); });
    ASSERT_EQ(gone.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(kept.Result()) << "never completed once the dongle is gone";
}

TEST(SimDongle, WritesHeldBackBehindLateRepliesGoOnOnceTheyDrain)
{
    constexpr int words = 80;
    std::deque<Transfer> writes, reads;
    SimDongle dongle(SimProfile::Larkspur547());
    // 20 ms per reply with no read pending yet makes replies pile up in the dongle.
    dongle.SetReplyLatency(milliseconds(20));
    for (int word = 1; word <= words; ++word) {
        writes.emplace_back(0x02, WordReply(word));
        ASSERT_EQ(dongle.SubmitBulk(writes.back().Raw()), UsbStatus::Success);
    }
    // Nothing is read yet: the reply queue fills and the writes after it wait.
    const auto taken = std::count_if(writes.begin(), writes.end(), [](const Transfer& t) { return t.Result().has_value(); });
    EXPECT_LT(taken, words);
    for (int word = 1; word <= words; ++word) {
        reads.emplace_back(0x81, Bytes(16, 0));
        ASSERT_EQ(dongle.SubmitBulk(reads.back().Raw()), UsbStatus::Success);
    }
    // Each read gets the reply to the word of the same index, and each write is waited on too, so
    // every held-back write must complete once replies are taken.
    for (int i = 0; i < words; ++i) {
        const std::optional<Outcome> got = reads[std::size_t(i)].Wait();
        ASSERT_TRUE(got) << "reply " << i;
        EXPECT_EQ(got->data, WordReply(i + 1)) << "reply " << i;
        const std::optional<Outcome> write = writes[std::size_t(i)].Wait();
        ASSERT_TRUE(write) << "write " << i;
        EXPECT_EQ(write->status, UsbStatus::Success);
    }
    // OutCount equal to words shows no held-back write was lost.
    EXPECT_EQ(dongle.OutCount(), std::size_t(words));
    EXPECT_TRUE(dongle.Violations().empty());
}
