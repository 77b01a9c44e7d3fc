#include "DonglePackets.h"
#include "SimBackend.h"
#include "SimChipCatalog.h"
#include "SimDongle.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome
{
    USBIO_STATUS status = UsbStatus::Pending;
    Bytes data;
};

// One transfer driven by hand: the simulator completes it on the calling thread.
class Transfer
{
public:
    Transfer(std::uint8_t endpoint, Bytes data) : m_data(std::move(data))
    {
        m_t.endpoint = endpoint;
        m_t.data = m_data.data();
        m_t.length = std::uint32_t(m_data.size());
        m_t.done = [this](USBIO_STATUS status, std::uint32_t length) {
            m_outcome = Outcome{status, Bytes(m_data.begin(), m_data.begin() + length)};
        };
    }
    UsbBulkTransfer& Raw() { return m_t; }
    const std::optional<Outcome>& Result() const { return m_outcome; }

private:
    Bytes m_data;
    UsbBulkTransfer m_t;
    std::optional<Outcome> m_outcome;
};

Outcome Write(SimDongle& dongle, const Bytes& packet)
{
    Transfer t(0x02, packet);
    EXPECT_EQ(dongle.SubmitBulk(t.Raw()), UsbStatus::Success);
    EXPECT_TRUE(t.Result().has_value());
    return t.Result().value_or(Outcome{});
}

// A read that completes now, or nothing (it is cancelled again).
std::optional<Outcome> Read(SimDongle& dongle, std::size_t size)
{
    Transfer t(0x81, Bytes(size, 0xEE));
    EXPECT_EQ(dongle.SubmitBulk(t.Raw()), UsbStatus::Success);
    if (t.Result())
        return t.Result();
    dongle.Cancel(t.Raw());
    return std::nullopt;
}

Bytes Word16(std::uint32_t length, std::uint64_t value, std::uint8_t flags = 0x30)
{
    Bytes p(length > 96 ? 32 : 16, 0);
    p[0] = std::uint8_t(length);
    p[1] = flags;
    p[2] = 0x02;
    for (std::uint32_t i = 0; i < length / 8 && i < 8; ++i)
        p[4 + length / 8 - 1 - i] = std::uint8_t(value >> (8 * i));
    return p;
}

Bytes Vector(const std::array<std::uint8_t, 16>& a)
{
    return Bytes(a.begin(), a.end());
}

} // namespace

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
    dongle.SetAdc(3, 0x4321);
    dongle.SetInput(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(dongle, c.packet).status, UsbStatus::Success);
        EXPECT_EQ(dongle.OutLog().back().kind, c.kind);
        const auto reply = Read(dongle, 16);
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
    SimDongle old(SimProfile::Gen1());
    Write(old, Word16(16, 1));
    EXPECT_FALSE(Read(old, 8)) << "ignored, no reply";
    EXPECT_EQ(dongle.Violations().size(), 1u);
    EXPECT_EQ(old.Violations().size(), 1u);
}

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
    Write(dongle, Word16(16, 0x00FF, 0xB0)); // port 1
    auto reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data[4], 0xFF);
    EXPECT_EQ(reply->data[5], 0x00);
    EXPECT_EQ(chip->lastBits, 16u);
    Write(dongle, Word16(16, 0x00FF)); // port 0: loopback
    reply = Read(dongle, 16);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->data[5], 0xFF);

    // Scripted answers first, then the fallback; a late chip answers with the frame before.
    auto scripted = std::make_shared<SimScriptedChip>([](const SimSpiFrame& f) { return SimChipModel::BytesOf(0x77, f.mosi.size()); });
    scripted->Queue({0x12, 0x34});
    dongle.SetChipModel(0, scripted);
    Write(dongle, Word16(16, 0));
    Write(dongle, Word16(16, 0));
    EXPECT_EQ(Read(dongle, 16)->data[5], 0x34);
    EXPECT_EQ(Read(dongle, 16)->data[5], 0x77);
    ASSERT_EQ(scripted->Frames().size(), 2u);
    dongle.SetChipModel(0, std::make_shared<SimDelayLineChip>());
    Write(dongle, Word16(16, 0xAAAA));
    Write(dongle, Word16(16, 0x5555));
    EXPECT_EQ(Read(dongle, 16)->data[4], 0x00);
    EXPECT_EQ(Read(dongle, 16)->data[4], 0xAA);
}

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
    EXPECT_EQ(both->data[4], 0x11);
    EXPECT_EQ(both->data[20], 0x22);
}

TEST(SimDongle, ReplyFaults)
{
    SimDongle dongle(SimProfile::Larkspur547());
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
    dongle.SubmitBulk(pending.Raw());
    EXPECT_FALSE(pending.Result());
    dongle.InjectStatusPacket(2, 0);
    ASSERT_TRUE(pending.Result());
    EXPECT_EQ(pending.Result()->data, SimDongle::StatusPacket(2, 0));

    // Unplugged: what is in flight ends with "removed", and nothing new starts.
    Transfer held(0x02, Word16(16, 1));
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
    Write(*app, {0x10, 0x37, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(app->InUpdateMode());
    Write(*app, {0x10, 0x30, 0, 0x12, 0x34, 0, 0, 0});
    EXPECT_FALSE(Read(*app, 8)) << "no answers in update mode";

    auto loader = backend.Replug(app);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->Profile().productId, 0xFFFF);
    EXPECT_FALSE(loader->HasEndpoint(0x02));
    for (int address = 0x7000; address < 0xEBFF; address += 0x200)
        ASSERT_EQ(loader->ControlOut(0x40, 0x82, std::uint16_t(address), 0xEBFF, nullptr, 0, 5000), UsbStatus::Success);
    EXPECT_EQ(loader->Profile().productId, 0xFFFF);
    EXPECT_EQ(backend.Replug(loader)->Profile().productId, 0xFFFF) << "nothing programmed: boot loader again";
    loader = backend.Dongles()[0];

    const Bytes block(64, 0x3C);
    EXPECT_EQ(loader->ControlOut(0x40, 0x81, 0x7041, 0x7081, block.data(), 64, 5000), UsbStatus::StallPid);
    EXPECT_EQ(loader->ControlOut(0x40, 0x81, 0x7040, 0x7080, block.data(), 64, 5000), UsbStatus::Success);
    EXPECT_EQ(loader->Flash()[0x7040], 0x3C);
    EXPECT_EQ(loader->ControlOut(0x40, 0x88, 0, 0, nullptr, 0, 5000), UsbStatus::Success);
    EXPECT_TRUE(loader->Violations().empty());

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
        EXPECT_TRUE(MakeSimChip(QLatin1String(" ") + name.toUpper() + QLatin1String(" "))) << name.toStdString();
        // Each call gives a chip of its own, so two dongles never share a register file.
        EXPECT_NE(MakeSimChip(name), MakeSimChip(name));
    }
    EXPECT_FALSE(MakeSimChip(QStringLiteral("nochip")));
    EXPECT_FALSE(MakeSimChip(QString()));
}

TEST(SimDongle, KeepsABoundedRecordOfAnEndlessStream)
{
    // A continuous send for hours must not fill the memory with the dongle's record.
    SimDongle dongle(SimProfile::Larkspur547());
    const std::size_t words = SimDongle::kRecordLimit + 1000;
    for (std::size_t i = 0; i < words; ++i) {
        Write(dongle, Word16(16, i));
        ASSERT_TRUE(Read(dongle, 16));
    }
    EXPECT_EQ(dongle.OutCount(), words);
    const std::vector<SimOutRecord> log = dongle.OutLog();
    ASSERT_EQ(log.size(), SimDongle::kRecordLimit);
    EXPECT_EQ(log.back().mosi, (Bytes{std::uint8_t((words - 1) >> 8), std::uint8_t(words - 1)})) << "the newest are kept";
    EXPECT_TRUE(dongle.WaitForOutCount(words, 0));
}
