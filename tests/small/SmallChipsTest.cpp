// The simulated Kestrow, Rendle and Orrick chips, alone and behind the simulated dongle.

#include "KestrowChip.h"
#include "OrrickChip.h"
#include "RendleChip.h"
#include "SimChipCatalog.h"
#include "SimDongle.h"

#include <gtest/gtest.h>

#include <optional>

TEST(KestrowChip, AnswersAtOnceAndHoldsItsResetValuesWhileInReset)
{
    KestrowChip chip;
    // The dongle's outputs start low: reset held.
    EXPECT_TRUE(chip.InReset());
    EXPECT_EQ(chip.Transfer(0x02), 0);
    chip.OutputsChanged(0x02);
    EXPECT_FALSE(chip.InReset());
    struct Step
    {
        std::uint8_t word;
        std::uint8_t reply;
    } steps[] = {
        {0x00, 0x80}, {0x01, 0x00}, {0x02, 0xFF}, // reset values, each answered in its own frame
        {0x25, 0x80}, {0x3A, 0x80}, {0x02, 0xA5}, // mask written a nibble at a time
        {0x5F, 0x80}, {0x01, 0x0B},               // only the writable mode bits take
        {0x48, 0x80}, {0x01, 0x08},
        {0x78, 0x00}, {0x00, 0x00},               // "Reset Event" cleared by a 1
        {0xC1, 0x40}, {0x00, 0x40},               // no such command: "Write Error"
        {0x60 | 0x0, 0x40}, {0x70 | 0x4, 0x00},
    };
    for (const Step& s : steps)
        EXPECT_EQ(chip.Transfer(s.word), s.reply) << std::hex << int(s.word);
    // A frame of another length latches "Framing Error"; reset brings the reset values back.
    SimSpiFrame frame;
    frame.bitCount = 16;
    frame.mosi = {0x00, 0x00};
    EXPECT_EQ(chip.Exchange(frame), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(chip.Value(KestrowChip::StatusLatch), KestrowChip::kFramingError);
    chip.OutputsChanged(0x00);
    chip.OutputsChanged(0x02);
    EXPECT_EQ(chip.Value(KestrowChip::Mask), 0xFF);
    EXPECT_EQ(chip.Value(KestrowChip::StatusLatch), 0x80);
}

TEST(RendleChip, AnswersOneFrameLateAndItsBoardAnswersCommands)
{
    RendleChip chip;
    EXPECT_EQ(chip.Transfer(0x0000), 0);                // first reply: nothing yet
    EXPECT_EQ(chip.Transfer(0x0000), RendleChip::kDeviceId);
    EXPECT_EQ(chip.Transfer(0xE000 | 0x1234), RendleChip::kDeviceId);
    EXPECT_EQ(chip.Transfer(0x6000), 0x1234);           // the write's register as written
    EXPECT_EQ(chip.Transfer(0x6000), 0x1234);
    chip.SetRegister(1, 0x0801);
    chip.Transfer(0xA001);                              // writing 1 clears OT
    EXPECT_EQ(chip.Transfer(0x2000), 0x0800);
    EXPECT_EQ(chip.Register(0), RendleChip::kDeviceId); // read only
    chip.Transfer(0x8000 | 0x5);
    EXPECT_EQ(chip.Register(0), RendleChip::kDeviceId);

    // The fault pin on the dongle's input 0: low while an unmasked fault is latched.
    EXPECT_EQ(chip.InputLevels()->at(0), 0);
    chip.SetRegister(2, 0x0800);
    EXPECT_EQ(chip.InputLevels()->at(0), 1);
    std::vector<std::uint8_t> status;
    EXPECT_FALSE(chip.DongleCommand(2, 0, &status)); // the dongle answers with the pin's level

    // The load current flows only while the PWM runs with the bridge enabled.
    chip.SetLoadCurrent(0x1234);
    ASSERT_TRUE(chip.DongleCommand(1, 7, &status));
    EXPECT_EQ(status, SimDongle::StatusPacket(1, 0));
    status.clear();
    ASSERT_TRUE(chip.DongleCommand(3, 0x8013880A, &status));
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(chip.PwmValue(), 0x8013880Au);
    chip.OutputsChanged(0x20);
    ASSERT_TRUE(chip.DongleCommand(1, 7, &status));
    EXPECT_EQ(status, SimDongle::StatusPacket(1, 0x1234));
    chip.OutputsChanged(0x60); // disable pulled high
    EXPECT_FALSE(chip.Driving());
    EXPECT_FALSE(chip.DongleCommand(9, 0, &status)); // left to the dongle
}

namespace {
// Writes packets to a simulated dongle and takes its replies, as the transport does.
struct DongleBench
{
    explicit DongleBench(SimDongle& d) : dongle(d) {}
    void Write(std::vector<std::uint8_t> packet)
    {
        UsbBulkTransfer t;
        t.endpoint = 0x02;
        t.data = packet.data();
        t.length = std::uint32_t(packet.size());
        bool done = false;
        t.done = [&](USBIO_STATUS, std::uint32_t) { done = true; };
        EXPECT_EQ(dongle.SubmitBulk(t), UsbStatus::Success);
        EXPECT_TRUE(done);
    }
    // One reply the dongle has ready, or nothing.
    std::vector<std::uint8_t> Read()
    {
        std::vector<std::uint8_t> buffer(64, 0xEE);
        UsbBulkTransfer t;
        t.endpoint = 0x81;
        t.data = buffer.data();
        t.length = std::uint32_t(buffer.size());
        std::optional<std::uint32_t> got;
        t.done = [&](USBIO_STATUS, std::uint32_t n) { got = n; };
        EXPECT_EQ(dongle.SubmitBulk(t), UsbStatus::Success);
        if (!got) {
            dongle.Cancel(t);
            return {};
        }
        buffer.resize(*got);
        return buffer;
    }
    SimDongle& dongle;
};
} // namespace

TEST(SimChips, TheCatalogNamesThemAndTheDongleLetsThemAnswerCommandsAndHearOutputs)
{
    EXPECT_NE(std::dynamic_pointer_cast<RendleChip>(MakeSimChip(QStringLiteral("rendle"))), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KestrowChip>(MakeSimChip(QStringLiteral(" Kestrow "))), nullptr);
    EXPECT_TRUE(SimChipNames().contains(QStringLiteral("kestrow")));
    EXPECT_NE(std::dynamic_pointer_cast<OrrickChip>(MakeSimChip(QStringLiteral("orrick"))), nullptr);

    SimProfile profile = SimProfile::Larkspur547();
    SimDongle dongle(profile);
    auto chip = std::make_shared<RendleChip>();
    dongle.SetChipModel(0, chip);
    dongle.SetChipModel(1, chip);
    DongleBench bench(dongle);
    auto write = [&](std::vector<std::uint8_t> packet) { bench.Write(std::move(packet)); };
    auto read = [&] { return bench.Read(); };
    // An outputs-only frame with output 5 high, PWM start, the fault pin and the current.
    std::vector<std::uint8_t> outputs(16, 0);
    outputs[0] = 16;
    outputs[1] = 0x40;
    outputs[3] = 0x20;
    write(outputs);
    EXPECT_EQ(dongle.Outputs(), 0x20);
    write({0x80, 3, 0, 0, 0x80, 0x13, 0x88, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(chip->Driving());
    chip->SetRegister(1, 0x0001);
    write({0x80, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    chip->SetLoadCurrent(0x4321);
    write({0x80, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(read().size(), 16u);                            // the outputs frame's reply
    EXPECT_EQ(read(), SimDongle::StatusPacket(2, 0x0000));    // fault pin low (OT latched)
    EXPECT_EQ(read(), SimDongle::StatusPacket(1, 0x4321));    // the current while driving
    EXPECT_TRUE(read().empty());                              // PWM: no answer
    const auto log = dongle.OutLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].kind, SimOutRecord::Kind::Command);
    EXPECT_EQ(log[1].commandValue, 0x8013880Au);
}

TEST(OrrickChip, ItsBoardTakesTheLineAndPwmCommandsAndAnswersFlagAndCurrent)
{
    SimProfile profile = SimProfile::Larkspur547();
    SimDongle dongle(profile);
    auto chip = std::make_shared<OrrickChip>();
    dongle.SetChipModel(0, chip);
    DongleBench bench(dongle);
    std::vector<std::vector<std::uint8_t>> answers;
    auto command = [&](std::uint8_t kind, std::uint32_t value) {
        std::vector<std::uint8_t> packet(16, 0);
        packet[0] = 0x80;
        packet[1] = kind;
        for (int i = 0; i < 4; ++i)
            packet[std::size_t(4 + i)] = std::uint8_t(value >> (24 - 8 * i));
        bench.Write(packet);
        if (std::vector<std::uint8_t> answer = bench.Read(); !answer.empty())
            answers.push_back(answer);
    };

    // The lines as set, each answered with nothing; no current until the bridge drives.
    command(1, 0);
    command(2, 1);
    command(7, 1);
    command(8, 1);
    EXPECT_EQ(chip->Line(1), 0);
    EXPECT_EQ(chip->Line(7), 1);
    EXPECT_EQ(chip->Line(8), 1);
    EXPECT_EQ(chip->Line(3), -1);
    EXPECT_EQ(chip->Line(5), -1) << "5 asks for the flag, it sets no line";
    EXPECT_TRUE(answers.empty());
    chip->SetMotorCurrent(0x2345);
    command(6, 0x0405);
    EXPECT_EQ(chip->PwmValue(), 0x0405u);
    command(10, 8);
    command(3, 1); // D2B high: the bridge drives
    EXPECT_TRUE(chip->Driving());
    command(10, 8);
    command(10, 7); // another channel carries no motor current
    command(5, 0);
    chip->SetFault(true);
    EXPECT_FALSE(chip->Driving());
    command(5, 0);
    command(6, 0);
    EXPECT_EQ(answers, (std::vector<std::vector<std::uint8_t>>{
                           SimDongle::StatusPacket(10, 0), SimDongle::StatusPacket(10, 0x2345),
                           SimDongle::StatusPacket(10, 0), SimDongle::StatusPacket(5, 0x0101),
                           SimDongle::StatusPacket(5, 0x0001)}));

    // No SPI port: whatever is clocked finds MISO low.
    SimSpiFrame frame;
    frame.bitCount = 24;
    frame.mosi = {0x12, 0x34, 0x56};
    EXPECT_EQ(chip->Exchange(frame), (std::vector<std::uint8_t>{0, 0, 0}));
}
