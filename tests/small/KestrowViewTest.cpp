// The Kestrow register view, driven through its widgets against a recording host.

#include "CKestrowRegisterView.h"
#include "KestrowInitScript.h"
#include "KestrowRegisters.h"
#include "PwmFrequencyCases.h"
#include "RecordingNotifier.h"
#include "SmallFakeHost.h"
#include "SmallModuleFixture.h"
#include "SmallModule.h"
#include "TestEnvironment.h"

#include "CColorStatic.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test gets a freshly set-up view whose pauses and host traffic are recorded by
// SmallFakeHost.
class KestrowViewTest : public SmallModuleFixture
{
protected:
    void SetUp() override
    {
        SmallModuleFixture::SetUp();
        view = std::make_unique<CKestrowRegisterView>();
        // Pauses go to the fake host, so they show up in its log as "sleep N" lines.
        view->SetSleepFunction(&SmallFakeHost::Sleep);
        view->InitialUpdate();
        view->show();
        // The log is reset last, so each test starts with an empty log whatever set-up sent.
        SmallFakeHost::Reset();
    }
    void TearDown() override
    {
        view.reset();
        SmallModuleFixture::TearDown();
    }
    void click(int id) { ClickControl(view.get(), id); }
    // Reads the row and answers the read with `value`.
    void readAs(int row, std::uint8_t value)
    {
        click(KestrowRegisters::Rows()[std::size_t(row)].readId);
        // The reply is answered as an 8-bit value.
        DeliverReply(view.get(), value, 8);
    }

    std::unique_ptr<CKestrowRegisterView> view;
};
} // namespace

TEST(KestrowRegisters, WriteWordsSplitNibblesAndPackTheModeWord)
{
    using R = KestrowRegisters;
    // Worked examples: StatusLatch 0xA5 is split into two words, 0x25 carrying the low nibble and
    // 0x3A the high one. Mode is packed into a single word instead, so 0x09 becomes 0x49.
    const std::tuple<R::Row, int, std::vector<std::uint8_t>> rows[] = {
        {R::StatusLatch, 0xFF, {0x6F, 0x7F}}, {R::StatusLatch, 0x00, {0x60, 0x70}}, {R::Mask, 0xA5, {0x25, 0x3A}},
        {R::Mode, 0x09, {0x49}},               {R::Mode, 0x10, {0x50}},
        {R::Mode, 0x40, {0x40}}, // cell 6 is not sent; bit 6 is the command's
        {R::Mode, 0x80, {0xC0}}, // cell 7 goes out as bit 7, as the word is defined
    };
    for (const auto& [row, cells, words] : rows)
        EXPECT_EQ(R::WriteWords(row, std::uint8_t(cells)), words) << int(row) << " " << cells;
}

TEST_F(KestrowViewTest, StartsWithItsDefaultsAndTouchesNothing)
{
    // The frequency edit starts at "10", and radio 3035 starts checked.
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("3009"))->text(), QStringLiteral("10"));
    EXPECT_TRUE(view->findChild<QRadioButton*>(QStringLiteral("3035"))->isChecked());
    for (int r = 0; r < KestrowRegisters::kRows; ++r)
        EXPECT_EQ(view->RowBits(r), 0);
    EXPECT_TRUE(SmallFakeHost::Log().isEmpty());
    EXPECT_EQ(view->Outputs(), 0);
}

TEST_F(KestrowViewTest, CellsPaintBlueReadOnlyModeCellsKeepTheirStateAndWritesSendTheirWords)
{
    // Clicked cells take the view's blue.
    click(1000);
    click(1003);
    EXPECT_EQ(view->Cell(KestrowRegisters::StatusLatch, 0)->BkColor(), 0xFF0000u);
    click(1030);
    // Cells 0 and 3 make 0x09, which the Write sends as the two words 0x69 and 0x70, written in
    // hex in the log.
    EXPECT_EQ(SmallFakeHost::Log(), (QStringList{"spi 8 69", "spi 8 70"}));
    // Two replies are delivered, one for each word sent.
    DeliverReply(view.get(), 0, 8); // the chip answers both words
    DeliverReply(view.get(), 0, 8);

    // Mode cells 4-7 ignore clicks; a read paints them, and Write sends what they show.
    SmallFakeHost::Reset();
    click(1013);
    EXPECT_FALSE(view->Cell(KestrowRegisters::Mode, 4)->IsSet());
    click(1009);
    readAs(KestrowRegisters::Mode, 0x10);
    // The read replaced the row with 0x10, overriding the earlier click on 1009.
    EXPECT_EQ(view->RowBits(KestrowRegisters::Mode), 0x10);
    EXPECT_EQ(view->Cell(KestrowRegisters::Mode, 4)->BkColor(), 0xFF0000u);
    click(1009);
    click(1031);
    // "spi 8 1" is the read's word. The second click on 1009 sets bit 0 again, so 0x11 is packed
    // and sent as 0x51.
    EXPECT_EQ(SmallFakeHost::Log(), (QStringList{"spi 8 1", "spi 8 51"}));

    // Clear Bits whitens the row and sends nothing.
    SmallFakeHost::Reset();
    click(1062);
    EXPECT_EQ(view->RowBits(KestrowRegisters::Mode), 0);
    click(1061);
    EXPECT_EQ(view->RowBits(KestrowRegisters::StatusLatch), 0);
    EXPECT_TRUE(SmallFakeHost::Log().isEmpty());
}

TEST_F(KestrowViewTest, AReadIsPaintedOnlyFromItsOwnReply)
{
    // The firmware record after a view switch reaches a pending read and changes nothing.
    click(1029);
    // This raw record arrives while the Mask read is pending. The read must stay pending and the
    // row unchanged.
    DeliverRaw(view.get(), 0, {0x80, 0xFA, 5, 4, 7});
    EXPECT_TRUE(view->ReadPending(KestrowRegisters::Mask));
    EXPECT_EQ(view->RowBits(KestrowRegisters::Mask), 0);
    // A status packet neither.
    DeliverRaw(view.get(), 0x10000, {0x80, 1, 0, 0, 0xFF, 0xFF});
    DeliverReply(view.get(), 0xA5, 8);
    EXPECT_EQ(view->RowBits(KestrowRegisters::Mask), 0xA5);
    EXPECT_FALSE(view->ReadPending(KestrowRegisters::Mask));

    // A Write whose replies are still on their way when Read is pressed: they are not the
    // read's.
    click(1032);
    // The Write's two replies are still outstanding when Read is pressed, so only the third reply
    // counts as the read's answer.
    click(1026);
    DeliverReply(view.get(), 0xFF, 8);
    DeliverReply(view.get(), 0xFF, 8);
    EXPECT_EQ(view->RowBits(KestrowRegisters::StatusLatch), 0);
    DeliverReply(view.get(), 0x81, 8);
    EXPECT_EQ(view->RowBits(KestrowRegisters::StatusLatch), 0x81);
    // A reply with no read pending changes nothing.
    DeliverReply(view.get(), 0x7E, 8);
    EXPECT_EQ(view->RowBits(KestrowRegisters::StatusLatch), 0x81);

    // A read the host could not send is not pending.
    SmallFakeHost::SetResult(false);
    // After a failed send the read must not be left pending.
    click(1028);
    EXPECT_FALSE(view->ReadPending(KestrowRegisters::Mode));
}

TEST_F(KestrowViewTest, OutputButtonsSetAndClearTheirBitWithTheirMask)
{
    // Each log line is the new outputs and the mask, in hex. For example, 3025 after 3022 and 3024
    // gives 3/2.
    const std::tuple<int, const char*> clicks[] = {
        {3022, "out 1/1"},   {3024, "out 1/2"},   {3025, "out 3/2"},   {3023, "out 2/1"},
        {1618, "out 6/4"},   {1620, "out e/8"},   {1622, "out 1e/10"}, {1624, "out 3e/20"},
        {1626, "out 7e/40"}, {1628, "out fe/80"}, {1619, "out fa/4"},  {1621, "out f2/8"},
        {1623, "out e2/10"}, {1625, "out c2/20"}, {1627, "out 82/40"}, {1629, "out 2/80"},
    };
    QStringList expected;
    for (const auto& [id, line] : clicks) {
        click(id);
        expected << QLatin1String(line);
    }
    EXPECT_EQ(SmallFakeHost::Log(), expected);
    // After all sixteen clicks only bit 1 remains set.
    EXPECT_EQ(view->Outputs(), 0x02);
}

TEST_F(KestrowViewTest, InitRunsItsOutputsPausesAndWordsInOrder)
{
    const QStringList head = {"out 0/1", "sleep 100", "out 2/2", "sleep 100", "spi 8 6f", "spi 8 7f", "spi 8 20",
                              "spi 8 30"};
    const QStringList tail = {"spi 8 6f",  "spi 8 7f",  "out 3/1",   "sleep 100", "out 23/20", "out 63/40",
                              "out e3/80", "sleep 1",   "out e7/4",  "out ef/8",  "out ff/10", "sleep 1",
                              "out fb/4",  "out f3/8",  "out e3/10", "sleep 1",   "out c3/20", "out 83/40",
                              "out 3/80",  "sleep 1",   "out 23/20", "out 63/40", "out e3/80", "sleep 100"};
    click(3034);
    // The single word between head and tail comes from the chosen mode radio: 0x48 with the
    // default choice.
    EXPECT_EQ(SmallFakeHost::Log(), head + QStringList{"spi 8 48"} + tail);
    EXPECT_EQ(view->Outputs(), 0xE3);

    SmallFakeHost::Reset();
    click(3036);
    EXPECT_TRUE(SmallFakeHost::Log().isEmpty()); // the choice alone does nothing
    click(3034);
    const QStringList log = SmallFakeHost::Log();
    ASSERT_EQ(log.size(), head.size() + 1 + tail.size());
    // After picking 3036, Init sends 0x4a in that place. The rest of the sequence stays the same
    // length.
    EXPECT_EQ(log[head.size()], QStringLiteral("spi 8 4a"));
}

TEST_F(KestrowViewTest, PwmStartsWithTheFrequencyAndStopsKeepingIt)
{
    click(3019);
    click(3020);
    auto* frequency = view->findChild<QLineEdit*>(QStringLiteral("3009"));
    frequency->clear();
    // The edit drops the non-digits, so "6a0x000" becomes 60000.
    QTest::keyClicks(frequency, QStringLiteral("6a0x000"));
    EXPECT_EQ(frequency->text(), QStringLiteral("60000"));
    click(3019);
    // The frequency is shifted left 8 bits: the default 10 gives 0xA00. Start also sets bit 31,
    // while Stop sends the word without it. 60000 is 0xEA60, which gives 0x80EA6000.
    EXPECT_EQ(SmallFakeHost::Log(), (QStringList{"cmd 3 80000a00", "cmd 3 a00", "cmd 3 80ea6000"}));
    EXPECT_EQ(view->PwmWord(), 0x80EA6000u);

    // Without the data-word callback the buttons do nothing.
    Small().Reset();
    SmallFakeHost::Reset();
    click(3020);
    EXPECT_TRUE(SmallFakeHost::Log().isEmpty());
}

TEST_F(KestrowViewTest, AFrequencyThatDoesNotFitIsRefusedAndNothingIsSent)
{
    RecordingNotifier notes;
    ScopedNotifier scope(&notes);
    auto* frequency = view->findChild<QLineEdit*>(QStringLiteral("3009"));
    for (const PwmFrequencyCase& c : PwmFrequencyCases()) {
        SCOPED_TRACE(c.text);
        click(3020);
        // Each case starts from a stopped word, so a refused Start can be checked against it.
        const std::uint32_t stopped = view->PwmWord();
        SmallFakeHost::Reset();
        notes.clear();
        frequency->setText(QString::fromLatin1(c.text));
        click(3019);
        if (c.sent) {
            // An accepted case sends exactly one start word, built the same way as in the test
            // above.
            EXPECT_EQ(SmallFakeHost::Log(), QStringList{QStringLiteral("cmd 3 %1").arg(0x80000000u | std::uint32_t(*c.sent) << 8, 0, 16)});
            EXPECT_TRUE(notes.texts().isEmpty());
            continue;
        }
        EXPECT_TRUE(SmallFakeHost::Log().isEmpty());
        EXPECT_EQ(view->PwmWord(), stopped) << "still stopped, with the frequency taken before";
        // The refusal note depends on the case and on the text the edit holds after input.
        EXPECT_EQ(notes.texts(), QStringList{PwmRefusalText(c, frequency->text())});
    }
}
