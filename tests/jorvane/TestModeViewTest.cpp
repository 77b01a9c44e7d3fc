// The test-mode view: the frames of its 32 rows, the selector lists, the passcode, and a Read
// that is answered in the read frame's own reply.

#include "CJorvaneTestModeView.h"
#include "Gate24Frame.h"
#include "GateHost.h"
#include "JorvaneChip.h"
#include "TestHelpers.h"
#include "ViewTestSupport.h"

#include <QGroupBox>
#include <gtest/gtest.h>

namespace {
// Object names of the test-mode rows run from TM0 to TM31.
QString row(int r) { return QStringLiteral("TM%1").arg(r); }

// Test-mode rows have 8 cells, not the helper's default of 10.
void setCells(QWidget* view, int r, std::uint32_t value) { ::setCells(view, row(r), value, 8); }
} // namespace

class TestModeViewTest : public Gate24Fixture
{
protected:
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        view.InitialUpdate();
    }
    CJorvaneTestModeView view;
};

TEST_F(TestModeViewTest, EveryRowReadsAndWritesItsRegisterPage)
{
    struct Row
    {
        const char* title;
        std::uint32_t read;
    } rows[] = {
        {"Test Mode 1", 0x540000},           {"Test Mode 2", 0x550000},           {"Test Mode 3", 0x560000},
        {"Test Mode 4", 0x570000},           {"Test Mode 5", 0x580000},           {"ATB1", 0x510000},
        {"ATB2", 0x520000},                  {"DMUX", 0x530000},                  {"Fuse State Die1", 0x680000},
        {"Fuse Addr Die1", 0x690000},        {"Fuse Data Die1", 0x6A0000},        {"Fuse Mirror Addr Die1", 0x6B0000},
        {"Fuse Margin Die1", 0x6C0000},      {"Fuse Blow DAC Die1", 0x6D0000},    {"Fuse Lock Die1", 0x6E0000},
        {"Fuse Sec Ded Die1", 0x6F0000},     {"Fuse Raw Data0 Die1", 0x700000},   {"Fuse Raw Data1 Die1", 0x710000},
        {"Fuse Raw Data2 Die1", 0x720000},   {"Fuse Raw Data3 Die1", 0x730000},   {"Fuse State Die2", 0x740000},
        {"Fuse Addr Die2", 0x750000},        {"Fuse Data Die2", 0x760000},        {"Fuse Mirror Addr Die2", 0x770000},
        {"Fuse Margin Die2", 0x780000},      {"Fuse Blow DAC Die2", 0x790000},    {"Fuse Lock Die2", 0x7A0000},
        {"Fuse Sec Ded Die2", 0x7B0000},     {"Fuse Raw Data0 Die2", 0x7C0000},   {"Fuse Raw Data1 Die2", 0x7D0000},
        {"Fuse Raw Data2 Die2", 0x7E0000},   {"Fuse Raw Data3 Die2", 0x7F0000},
    };
    // Each row's read frame carries its register page in the top byte; the table covers the whole
    // range.
    ASSERT_EQ(std::size(rows), 32u);
    for (int r = 0; r < 32; ++r) {
        SCOPED_TRACE(rows[r].title);
        GateHost::Reset();
        auto* box = view.findChild<QGroupBox*>(row(r));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), QString::fromLatin1(rows[r].title));
        click(&view, row(r) + QStringLiteral(".Read"));
        // The reply's low byte is the register value. The page bit above it is not painted, so the
        // cells read back as r.
        DeliverData(&view, 0x100 | std::uint32_t(r)); // the read's answer
        EXPECT_EQ(cells(&view, row(r), 8), std::uint32_t(r));
        setCells(&view, r, 0xA5);
        click(&view, row(r) + QStringLiteral(".Write"));
        DeliverData(&view, 0);
        click(&view, row(r) + QStringLiteral(".Clear"));
        EXPECT_EQ(cells(&view, row(r), 8), 0u);
        // The write frame is the read frame with 0x800000 set and the cell value in the middle
        // byte: 0xA5 becomes 0xA500. Both frames get the CRC in the low byte.
        EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{gate24::WithCrc(rows[r].read),
                                                                 gate24::WithCrc(0x800000 | rows[r].read | 0xA500)}));
    }
    // The edge cases the frames are known by.
    GateHost::Reset();
    click(&view, QStringLiteral("TM1.Read"));
    setCells(&view, 31, 0xFF);
    click(&view, QStringLiteral("TM31.Write"));
    // These are literal words, not built through WithCrc: TM1's read (0x550000) and TM31's
    // all-ones write (0xFFFF00) with their low CRC byte filled in.
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x5500E4, 0xFFFF93}));
    EXPECT_EQ(cell(&view, row(0), 2)->GetWindowText(), QStringLiteral("Tristate\r\nGate "));
    EXPECT_EQ(cell(&view, row(20), 6)->GetWindowText(), QStringLiteral("FTIMER\r\nd1[2]")) << "die 2 shows die 1's names";
    EXPECT_EQ(cell(&view, row(18), 7)->GetWindowText(), QStringLiteral("RAW\r\nDATA2\r\nd1[7]"));
}

TEST_F(TestModeViewTest, AReadIsOneFramePaintedFromItsOwnReply)
{
    click(&view, QStringLiteral("TM1.Read"));
    DeliverData(&view, 0x1A5); // page 1, value 0xA5
    EXPECT_EQ(cells(&view, row(1), 8), 0xA5u);
    EXPECT_EQ(GateHost::Words().size(), 1u) << "no second read frame";

    // A Write's reply still due when Read is clicked is not the read's answer.
    setCells(&view, 2, 0x0F);
    click(&view, QStringLiteral("TM2.Write"));
    click(&view, QStringLiteral("TM2.Read"));
    DeliverData(&view, 0x2FF);
    // The first reply belongs to the Write sent earlier, so the row keeps its written 0x0F.
    EXPECT_EQ(cells(&view, row(2), 8), 0x0Fu);
    DeliverData(&view, 0x233);
    // Only the second reply, answering the read frame, repaints the row.
    EXPECT_EQ(cells(&view, row(2), 8), 0x33u);

    // Two reads before any reply: each row gets the reply to its own frame, in click order.
    click(&view, QStringLiteral("TM9.Read"));
    click(&view, QStringLiteral("TM2.Read"));
    DeliverData(&view, 0x199);
    DeliverData(&view, 0x222);
    EXPECT_EQ(cells(&view, row(9), 8), 0x99u);
    EXPECT_EQ(cells(&view, row(2), 8), 0x22u);

    // Status packets, the record and replies nobody waits for paint nothing.
    DeliverStatus(&view, 5, 0, 0);
    DeliverRecord(&view, 5, 5, 0);
    // No read is pending by now, so this reply matches no row.
    DeliverData(&view, 0x3FF);
    EXPECT_EQ(cells(&view, row(2), 8), 0x22u);
    EXPECT_EQ(cells(&view, row(9), 8), 0x99u);
}

TEST_F(TestModeViewTest, TheListsPresetTheSelectorCellsAndSendNothing)
{
    for (const char* key : {"DIE1_DMUX", "DIE2_DMUX", "ATB1", "ATB2"})
        EXPECT_EQ(list(&view, QString::fromLatin1(key))->currentIndex(), 0) << key;
    // The lists differ in length, and each starts on entry 0.
    EXPECT_EQ(list(&view, QStringLiteral("DIE1_DMUX"))->count(), 9);
    EXPECT_EQ(list(&view, QStringLiteral("DIE2_DMUX"))->count(), 16);
    EXPECT_EQ(list(&view, QStringLiteral("ATB2"))->count(), 24);

    setCells(&view, 5, 0xF0);
    choose(&view, QStringLiteral("ATB1"), QStringLiteral("Vreg5v_div2")); // 15
    // ATB1's pick rewrites all 8 cells of TM5. Index 15 clears the 0xF0 set by hand and sets cells
    // 0..3.
    EXPECT_EQ(cells(&view, row(5), 8), 0x0Fu) << "cells 0..3 set, 4..7 clear";
    choose(&view, QStringLiteral("ATB2"), QStringLiteral("V5wrtVEE (on CLAMP pin)")); // 23
    EXPECT_EQ(cells(&view, row(6), 8), 0x17u);

    setCells(&view, 7, 0xA7);
    choose(&view, QStringLiteral("DIE1_DMUX"), QStringLiteral("MISO: DIE1 GICL data rcvr | AOUT: DIE1 ring oscillator output"));
    // The die-1 pick lands in cells 3..0 only. The 0xA in cells 7..4 survives, so 0xA7 becomes
    // 0xA8.
    EXPECT_EQ(cells(&view, row(7), 8), 0xA8u) << "index 8 in cells 3..0, cells 7..4 kept";
    choose(&view, QStringLiteral("DIE2_DMUX"), QStringLiteral("TSENSEA: Die2 response data | FSISO: DATA GI output"));
    // The die-2 pick fills cells 7..4: 0xF8 means entry 15 in the high half. "Select Signal" is
    // entry 0 and clears that half back to 0x08.
    EXPECT_EQ(cells(&view, row(7), 8), 0xF8u);
    choose(&view, QStringLiteral("DIE2_DMUX"), QStringLiteral("Select Signal"));
    EXPECT_EQ(cells(&view, row(7), 8), 0x08u);
    // The lists only preset cells, so no SPI frame goes out.
    EXPECT_TRUE(FakeHost::SentFrames().empty());
}

TEST_F(TestModeViewTest, ThePasscodeOpensTheTestPagesOfTheChip)
{
    JorvaneChip chip;
    AnswerFromChip(chip, [this] { return static_cast<QObject*>(&view); });
    setCells(&view, 16, 0x5A);
    click(&view, QStringLiteral("TM16.Write"));
    // The wait ensures the write frame has gone out before the chip's state is checked.
    ASSERT_TRUE(waitUntil([] { return GateHost::Words().size() == 1; }));
    EXPECT_FALSE(chip.TestMode(1));
    EXPECT_EQ(chip.Page(1, 28, 0), 0) << "no writes before the passcode";

    click(&view, QStringLiteral("Passcode"));
    // The passcode goes out as one fixed word.
    EXPECT_EQ(GateHost::Words().back(), 0xD1C6D1u);
    click(&view, QStringLiteral("TM16.Write"));
    // After the passcode, the same TM16 write lands in the chip's page.
    ASSERT_TRUE(waitUntil([&] { return chip.Page(1, 28, 0) == 0x5A; }));
    EXPECT_TRUE(chip.TestMode(1));

    click(&view, QStringLiteral("TM16.Clear"));
    click(&view, QStringLiteral("TM16.Read"));
    // The chip answers the read with the stored value, which repaints the row after Clear.
    ASSERT_TRUE(waitUntil([&] { return cells(&view, row(16), 8) == 0x5A; }));
    EXPECT_EQ(GateHost::Words().size(), 4u) << "passcode, two writes, one read";
    // The chip counted no CRC errors in any of the four frames.
    EXPECT_EQ(chip.CrcErrors(1), 0);
}
