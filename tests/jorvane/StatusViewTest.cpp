// The status view: its registers and ADC read, the fault lamps, and the polling that runs
// exactly while the view is the active one.

#include "CJorvaneStatusView.h"
#include "CLedButton.h"
#include "Gate24Frame.h"
#include "GateHost.h"
#include "JorvaneChip.h"
#include "ManualPollTimer.h"
#include "TestHelpers.h"
#include "ViewTestSupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {
std::vector<GateHost::Command> polls(int n) { return std::vector<GateHost::Command>(std::size_t(n), {5, 0}); }

} // namespace

class StatusViewTest : public Gate24Fixture
{
protected:
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        view = std::make_unique<CJorvaneStatusView>();
        view->InitialUpdate();
    }
    void TearDown() override
    {
        view.reset();
        Gate24Fixture::TearDown();
    }
    // Polling runs on a timer fired by hand.
    ManualPollTimer* ManualTimer()
    {
        auto owned = std::make_unique<ManualPollTimer>();
        ManualPollTimer* timer = owned.get();
        view->StatusPoller().SetTimer(std::move(owned));
        return timer;
    }
    QWidget* v() const { return view.get(); }

    std::unique_ptr<CJorvaneStatusView> view;
};

TEST_F(StatusViewTest, PollingRunsWhileTheViewIsShownAndStopsWhenItIsHidden)
{
    ManualPollTimer* timer = ManualTimer();
    EXPECT_FALSE(timer->Fire()) << "nothing before the view is shown";
    view->show(); // the host's switch to the view
    EXPECT_EQ(timer->Delay(), 0) << "the first poll at once";
    ASSERT_TRUE(timer->Fire());
    EXPECT_EQ(GateHost::Commands(), polls(1));
    EXPECT_EQ(timer->Delay(), 500);
    timer->Fire();
    timer->Fire();
    EXPECT_EQ(GateHost::Commands(), polls(3));
    EXPECT_TRUE(FakeHost::SentFrames().empty()) << "a dongle command, no SPI frame";

    view->hide(); // another view took its place
    EXPECT_FALSE(timer->Fire());
    EXPECT_EQ(GateHost::Commands(), polls(3));
    view->show();
    view->show();
    timer->Fire();
    timer->Fire();
    EXPECT_EQ(GateHost::Commands(), polls(5)) << "one poller, however often the view is shown";
}

TEST_F(StatusViewTest, OnTheInterfaceThreadsOwnTimerTheViewPollsEveryHalfSecondUntilItGoes)
{
    // The kind of timer a view polls on by itself, kept in sight.
    auto owned = std::make_unique<PollTimer>();
    const PollTimer* timer = owned.get();
    view->StatusPoller().SetTimer(std::move(owned));
    view->show();
    ASSERT_TRUE(waitUntil([] { return GateHost::Commands().size() >= 3; }));
    view->hide();
    const std::size_t stopped = GateHost::Commands().size();
    // Nothing is due on the timer any more, and a poll already posted does nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer->Active());
    EXPECT_EQ(GateHost::Commands().size(), stopped);

    view->show();
    ASSERT_TRUE(waitUntil([&] { return GateHost::Commands().size() >= stopped + 2; }));
    view.reset(); // its timer goes with it
    const std::size_t gone = GateHost::Commands().size();
    QCoreApplication::processEvents();
    EXPECT_EQ(GateHost::Commands().size(), gone);
    EXPECT_EQ(GateHost::Commands(), polls(int(gone)));
}

TEST_F(StatusViewTest, StatusPacketsOfCommandFiveSetTheLamps)
{
    EXPECT_EQ(lamp(v(), "HighSideFault"), 0);
    EXPECT_EQ(lamp(v(), "LowSideFault"), 0);
    struct Row
    {
        std::uint8_t command, byte4, byte5;
        int high, low;
    } rows[] = {
        {5, 1, 0, 1, 0}, // the high-side line (byte 5) at 0: only its lamp is red
        {5, 0, 1, 0, 1},
        {5, 0, 0, 1, 1},
        {2, 1, 1, 1, 1}, // another command's packet changes nothing
        {5, 1, 1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.command) << " " << int(r.byte4) << " " << int(r.byte5));
        DeliverStatus(v(), r.command, r.byte4, r.byte5);
        EXPECT_EQ(lamp(v(), "HighSideFault"), r.high);
        EXPECT_EQ(lamp(v(), "LowSideFault"), r.low);
    }
    auto* high = view->findChild<CLedButton*>(QStringLiteral("HighSideFault"));
    EXPECT_EQ(high->text(), QStringLiteral("High Side Fault (INTB)"));
    EXPECT_EQ(high->StateData(0).hIcon.actualSize(QSize(64, 64)), QSize(16, 16));
    EXPECT_NE(high->StateData(0).hIcon.pixmap(16).toImage().pixelColor(8, 8),
              high->StateData(1).hIcon.pixmap(16).toImage().pixelColor(8, 8))
        << "grey and red lamps";
    EXPECT_EQ(high->FlashTimerId(), 0u) << "no flashing";
}

TEST_F(StatusViewTest, TheAdcReadSendsTheSelectionThenAPlainRequestAndShowsTheSecondReply)
{
    choose(v(), QStringLiteral("AMUX"), QStringLiteral("VCC"));
    EXPECT_EQ(cells(v(), QStringLiteral("ADCCMD")), 0x002u);
    EXPECT_EQ(label(v(), QStringLiteral("ADCCMD")), QStringLiteral("0x0002"));
    click(v(), QStringLiteral("ADCCMD.Read"));
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x4002A3, 0x4000FD}));
    DeliverData(v(), 0x155);
    DeliverData(v(), 0x2C7);
    EXPECT_EQ(cells(v(), QStringLiteral("ADCRSP")), 0x2C7u);
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("ADCRSP.decimal"))->text(), QStringLiteral("711"));
    EXPECT_EQ(cells(v(), QStringLiteral("ADCCMD")), 0x002u) << "the request row keeps the selection";

    // The selection rewrites the whole row: cells set by hand go.
    clickCell(v(), QStringLiteral("ADCCMD"), 4);
    clickCell(v(), QStringLiteral("ADCCMD"), 8);
    choose(v(), QStringLiteral("AMUX"), QStringLiteral("HV Dom Temp"));
    EXPECT_EQ(label(v(), QStringLiteral("ADCCMD")), QStringLiteral("0x0003"));
    // Only cells 0..4 go out with the request.
    clickCell(v(), QStringLiteral("ADCCMD"), 4);
    clickCell(v(), QStringLiteral("ADCCMD"), 8);
    GateHost::Reset();
    click(v(), QStringLiteral("ADCCMD.Read"));
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{gate24::WithCrc(0x401300), 0x4000FD}));
}

TEST_F(StatusViewTest, StatusRowsReadAndWriteTheirRegistersAndTheOtherButtonsDoNothing)
{
    // Reading Status 2: the frame twice, then cells and label from the second reply.
    click(v(), QStringLiteral("STAT2.Read"));
    DeliverData(v(), 0x000);
    DeliverData(v(), 0x241);
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{gate24::WithCrc(0x300000), gate24::WithCrc(0x300000)}));
    EXPECT_EQ(cells(v(), QStringLiteral("STAT2")), 0x241u);
    EXPECT_EQ(label(v(), QStringLiteral("STAT2")), QStringLiteral("0x0241"));
    EXPECT_EQ(cell(v(), QStringLiteral("STAT1"), 8)->GetWindowText(), QStringLiteral("VCCREG\r\nUV"));

    GateHost::Reset();
    click(v(), QStringLiteral("STAT1.Write"));
    clickCell(v(), QStringLiteral("MASK2"), 0);
    click(v(), QStringLiteral("MASK2.Write"));
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0xA800A1, gate24::WithCrc(0xB40100)}));
    DeliverData(v(), 0); // the writes' replies
    DeliverData(v(), 0);

    // Buttons that are there and do nothing.
    GateHost::Reset();
    for (const char* button : {"ADCCMD.Write", "BIST.Write", "ADCRSP.Read", "ADCRSP.Write"})
        click(v(), QString::fromLatin1(button));
    EXPECT_TRUE(FakeHost::SentFrames().empty());

    click(v(), QStringLiteral("BIST.Read"));
    DeliverData(v(), 0);
    DeliverData(v(), 0x3FF);
    EXPECT_EQ(cells(v(), QStringLiteral("BIST")), 0x3FFu);
    click(v(), QStringLiteral("BIST.Clear"));
    EXPECT_EQ(cells(v(), QStringLiteral("BIST")), 0u);
    EXPECT_EQ(GateHost::Words().size(), 2u);
}

// Status 3 names its bits on one line each, the other rows on two: its cells are as tall as
// theirs all the same.
TEST_F(StatusViewTest, EveryCellOfTheFormIsEquallyHigh)
{
    // In a window that scrolls it, as the program's frame does: the form gets the height it
    // needs at its width.
    QScrollArea window;
    window.setWidgetResizable(true);
    window.setWidget(view.get());
    window.resize(1000, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const auto release = qScopeGuard([&] { window.takeWidget(); }); // the fixture's
    std::map<int, QStringList> byHeight;
    for (const char* row : {"STAT1", "MASK1", "STAT2", "MASK2", "STAT3", "ADCCMD", "BIST", "ADCRSP"})
        for (int k = 0; k < 10; ++k) {
            CColorStatic* c = cell(v(), QString::fromLatin1(row), k);
            ASSERT_NE(c, nullptr) << row << " " << k;
            byHeight[c->height()] << QStringLiteral("%1.%2").arg(QLatin1String(row)).arg(k);
        }
    EXPECT_EQ(byHeight.size(), 1u) << "heights: " << [&] {
        QStringList out;
        for (const auto& [height, cells] : byHeight)
            out << QStringLiteral("%1 px: %2").arg(height).arg(cells.join(QLatin1Char(' ')));
        return out.join(QStringLiteral("; ")).toStdString();
    }();
}

TEST_F(StatusViewTest, PollingAndReadsGoTogetherAgainstTheChip)
{
    // Status packets never complete a read, and the dongle commands never take a reply's place.
    JorvaneChip chip;
    AnswerFromChip(chip, [this] { return static_cast<QObject*>(view.get()); });
    chip.SetRegister(1, 0x0E, 0x2A5);
    ManualPollTimer* timer = ManualTimer();
    view->show();
    timer->Fire();
    click(v(), QStringLiteral("STAT3.Read"));
    timer->Fire();
    DeliverStatus(v(), 5, 0, 1);
    ASSERT_TRUE(waitUntil([&] { return cells(v(), QStringLiteral("STAT3")) == 0x2A5; }));
    EXPECT_EQ(lamp(v(), "LowSideFault"), 1);
    EXPECT_EQ(GateHost::Commands(), polls(2));
}
