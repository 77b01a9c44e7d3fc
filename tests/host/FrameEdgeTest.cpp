// The main frame's less travelled paths: replies with no view shown, which views hear which
// message, clicking the group that is already shown, and when the word bar's port buttons
// appear.
#include "AppSupport.h"
#include "CColorStatic.h"
#include "CCtrlMessageBar.h"
#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborApp.h"
#include "GenericLogView.h"
#include "RecordingNotifier.h"
#include "ShellOpener.h"
#include "StatusPanes.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDockWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {
// A view that records every reply and word notice it is given.
class RecorderView : public CFormView
{
public:
    struct Seen
    {
        UINT message;
        WPARAM wParam;
        std::vector<std::uint8_t> data; // what was handed over
    };
    std::vector<Seen> seen;

    int count(UINT message) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.message == message ? 1 : 0;
        return n;
    }

protected:
    // The firmware record has 5 bytes, a status packet the 16 received ones (in these tests),
    // a reply or a sent word one byte per bit.
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override
    {
        return keep(WM_SPI_DATA, wParam, lParam, wParam == 0 ? 5 : wParam >= 0x10000 ? 16 : int(wParam));
    }
    LRESULT OnWordSent(WPARAM wParam, LPARAM lParam) override
    {
        return keep(WM_SPI_WORD_SENT, wParam, lParam, int(wParam));
    }

private:
    LRESULT keep(UINT message, WPARAM wParam, LPARAM lParam, int size)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
        seen.push_back({message, wParam, std::vector<std::uint8_t>(bytes, bytes + size)});
        return 0;
    }
};

class Frame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        m_cwd = QDir::currentPath();
        UsbBackend::Install(std::make_shared<SimBackend>());
        ShellOpener::setOpener([](const QString&) { return true; });
    }
    void TearDown() override
    {
        app.reset();
        ShellOpener::setOpener({});
        UsbBackend::Install(nullptr);
        QDir::setCurrent(m_cwd);
    }

    // Starts without a dongle: every reply below is one the test hands in.
    void start(const QStringList& plugins = {})
    {
        folder = std::make_unique<PluginFolder>(plugins);
        app = std::make_unique<CTamborApp>();
        app->SetPluginFolder(folder->path());
        app->SetFirmwareFolder(firmwareDir.path());
        ASSERT_TRUE(app->InitInstance({}));
        notes.clear();
    }
    CMainFrame* frame() const { return app->GetMainFrame(); }
    QString pane(int id) const { return drawnPane(frame(), id); }
    CSpiWordBar* drawnWordBar() const { return ::drawnWordBar(frame()); }
    void receive(const std::vector<std::uint8_t>& bytes)
    {
        const std::uint32_t tag = app->Reader().Route(bytes.data(), int(bytes.size()), 0);
        frame()->WindowProc(WM_SPI_DATA,
                            CDongleReader::MakeDataWParam(int(bytes.size()), app->Reader().Connection(), tag),
                            reinterpret_cast<LPARAM>(bytes.data()));
    }
    void owe(std::uint32_t length, bool hostWord = false) { oweReply(*app, length, hostWord); }
    void wordSent(const std::vector<std::uint8_t>& bits)
    {
        frame()->WindowProc(WM_SPI_WORD_SENT, WPARAM(bits.size()), reinterpret_cast<LPARAM>(bits.data()));
    }
    // Puts `view` in the frame's cache under `key` for the test, giving the old entry back at
    // the end (the frame owns the view).
    void cacheAs(const QString& key, RecorderView* view)
    {
        m_replaced.emplace_back(key, frame()->m_viewCache.value(key, nullptr));
        frame()->AddView(view);
        frame()->m_viewCache.insert(key, view);
    }
    void restoreCache()
    {
        for (const auto& [key, old] : m_replaced) {
            if (old)
                frame()->m_viewCache.insert(key, old);
            else
                frame()->m_viewCache.remove(key);
        }
        m_replaced.clear();
    }

    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    QTemporaryDir firmwareDir;
    std::unique_ptr<PluginFolder> folder;
    std::unique_ptr<CTamborApp> app;

private:
    QString m_cwd;
    std::vector<std::pair<QString, CFormView*>> m_replaced;
};

std::vector<std::uint8_t> reply16(std::uint8_t hi, std::uint8_t lo)
{
    std::vector<std::uint8_t> r(16, 0);
    r[0] = 0x10;
    r[4] = hi;
    r[5] = lo;
    return r;
}
} // namespace

TEST_F(Frame, EachMessageReachesTheViewsItIsFor)
{
    start();
    receive({0xFA, 5, 4, 1}); // 16-byte generation
    app->SetWordLength(16);
    auto* active = new RecorderView;
    auto* single = new RecorderView;
    auto* batch = new RecorderView;
    cacheAs(CMainFrame::keySingleCommand(), single);
    cacheAs(CMainFrame::keyBatchCommands(), batch);
    frame()->SetActiveView(active);

    // A status packet goes to the shown view only, its byte 1 in bits 16..23 of wParam and
    // the raw bytes as they came.
    const std::vector<std::uint8_t> status{0x85, 0x21, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    receive(status);
    ASSERT_EQ(active->seen.size(), 1u);
    EXPECT_EQ(active->seen[0].wParam, WPARAM(0x00210000));
    EXPECT_EQ(active->seen[0].data, status);
    EXPECT_TRUE(single->seen.empty());
    EXPECT_TRUE(batch->seen.empty());
    // The answer to the transport's own probe of the dongle (a version request) is nobody's: it
    // changes nothing shown, while a status packet that comes after it still reaches the view.
    app->Writer().Owed().ProbeWritten();
    ASSERT_TRUE(app->Writer().Owed().TakePlace(OwedWords::Reply::Status, false, 0x21));
    receive({0xFA, 9, 9, 9});
    receive(status);
    EXPECT_EQ(active->seen.size(), 2u);
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 5.4.1"));
    EXPECT_EQ(app->FirmwareMajor(), 5);
    active->seen.pop_back();

    // With a 144-bit word owed the same bytes are an SPI reply; the length they echo (133)
    // is no word's, so the reply is nobody's: the generic views show it, the shown device view
    // does not paint it.
    app->SetWordLength(144);
    owe(144);
    receive(status);
    EXPECT_EQ(active->count(WM_SPI_DATA), 1);
    for (RecorderView* v : {single, batch}) {
        ASSERT_EQ(v->count(WM_SPI_DATA), 1);
        EXPECT_EQ(v->seen.back().wParam, WPARAM(144));
        // 0x12 0x34 are the word's top bits (143..128); the rest was never received.
        const std::vector<std::uint8_t>& b = v->seen.back().data;
        EXPECT_EQ(b[140] + b[137] + b[133] + b[132] + b[130], 5);
        EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0), 5);
    }

    // A word sent reaches all three with what the sender gave.
    const std::vector<std::uint8_t> bits{1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    wordSent(bits);
    for (RecorderView* v : {active, single, batch}) {
        ASSERT_EQ(v->count(WM_SPI_WORD_SENT), 1);
        EXPECT_EQ(v->seen.back().wParam, WPARAM(12));
    }

    // A cached generic view that is the shown one hears each message once.
    frame()->SetActiveView(single);
    app->SetWordLength(16);
    const std::size_t before = single->seen.size();
    receive(reply16(0x12, 0x34));
    wordSent(bits);
    EXPECT_EQ(single->seen.size(), before + 2);
    EXPECT_EQ(batch->count(WM_SPI_DATA), 2);
    EXPECT_EQ(batch->count(WM_SPI_WORD_SENT), 2);
    restoreCache();
}

TEST_F(Frame, WithNoViewShownRepliesGoNowhereButTheVersionIsStillTaken)
{
    start();
    app->SetWordLength(16);
    auto* single = new RecorderView;
    cacheAs(CMainFrame::keySingleCommand(), single);
    QPointer<RecorderView> shown = new RecorderView;
    frame()->SetActiveView(shown);
    delete shown.data(); // the shown view goes away: the frame has none
    ASSERT_EQ(frame()->GetActiveView(), nullptr);

    const QString rcvd = pane(StatusPanes::kWordReceived);
    std::vector<std::uint8_t> ones(16, 0xFF);
    ones[0] = 0x10;
    ones[1] = 0;
    receive(ones);
    EXPECT_EQ(pane(StatusPanes::kWordReceived), rcvd);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(drawnWordBar()->receivedCell(i)->IsSet()) << i;
    // The word sent is still shown, only not passed on.
    wordSent({0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(pane(StatusPanes::kWordSent), QStringLiteral("Word Sent: 0x02"));
    EXPECT_TRUE(drawnWordBar()->sentCell(1)->IsSet());
    EXPECT_TRUE(single->seen.empty());

    receive({0xFA, 4, 2, 9});
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 4.2.9"));
    EXPECT_EQ(frame()->FirmwareRecord, (std::array<std::uint8_t, 5>{0x80, 0xFA, 4, 2, 9}));
    EXPECT_EQ(app->FirmwareMajor(), 4);
    EXPECT_TRUE(single->seen.empty());
    restoreCache();
}

TEST_F(Frame, VersionReplyLeavesTheWordPanesAlone)
{
    start();
    receive({0xFA, 5, 4, 0}); // 16-byte generation: data from byte 4
    app->SetWordLength(16);
    receive(reply16(0x12, 0x34));
    wordSent({1, 0, 0, 0, 0, 0, 0, 0});
    const QString sent = pane(StatusPanes::kWordSent);
    const QString rcvd = pane(StatusPanes::kWordReceived);
    ASSERT_EQ(rcvd, QStringLiteral("Word Rcvd: 0x1234"));
    receive({0xFA, 5, 4, 1});
    EXPECT_EQ(pane(StatusPanes::kFirmware), QStringLiteral("SPI Dongle Firmware Ver: 5.4.1"));
    EXPECT_EQ(frame()->FirmwareRecord, (std::array<std::uint8_t, 5>{0x80, 0xFA, 5, 4, 1}));
    EXPECT_EQ(pane(StatusPanes::kWordSent), sent);
    EXPECT_EQ(pane(StatusPanes::kWordReceived), rcvd);
}

TEST_F(Frame, PortButtonsFollowVersionRepliesOnlyWhileTheSingleCommandViewExists)
{
    start();
    QRadioButton* spi0 = frame()->wordBar()->spi0();
    ASSERT_TRUE(spi0->isHidden());
    CFormView* single = frame()->CachedView(CMainFrame::keySingleCommand());
    ASSERT_NE(single, nullptr);
    struct Step
    {
        bool cached;
        std::uint8_t major;
        bool shown; // the word bar's port buttons afterwards
    };
    // Without the view a reply changes the generation but not the buttons, which keep what
    // the last reply with the view gave them.
    const Step steps[] = {{false, 5, false}, {true, 5, true}, {false, 4, true}, {true, 4, false}, {true, 6, true}};
    for (const Step& s : steps) {
        if (s.cached)
            frame()->m_viewCache.insert(CMainFrame::keySingleCommand(), single);
        else
            frame()->m_viewCache.remove(CMainFrame::keySingleCommand());
        receive({0xFA, s.major, 0, 0});
        EXPECT_EQ(app->NewProtocol(), s.major >= 5) << int(s.major) << s.cached;
        EXPECT_EQ(!spi0->isHidden(), s.shown) << int(s.major) << s.cached;
        EXPECT_EQ(!frame()->wordBar()->spi1()->isHidden(), s.shown) << int(s.major) << s.cached;
    }
    frame()->m_viewCache.insert(CMainFrame::keySingleCommand(), single);
}

TEST_F(Frame, ClickingTheShownGroupAgainOnlyRedoesTheBarAndWordLength)
{
    start({QStringLiteral("ZelkorDorrin")});
    CSpiWordBar* bar = frame()->wordBar();
    CFormView* dorrin = frame()->ShowDeviceView(QStringLiteral("Dorrin"), QStringLiteral("Config"));
    ASSERT_NE(dorrin, nullptr);
    ASSERT_EQ(dorrin->property("records").toInt(), 1);
    const int views = frame()->m_viewCache.size();
    // Something else relabels a cell meanwhile; the click resets and re-applies the captions.
    bar->receivedCell(5)->SetWindowText(QStringLiteral("stale"));
    bar->receivedCell(18)->SetWindowText(QStringLiteral("stale"));
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Dorrin"), QStringLiteral("Config")), dorrin);
    EXPECT_EQ(bar->receivedCell(5)->GetWindowText(), QStringLiteral("Do\r\n5"));
    EXPECT_EQ(bar->receivedCell(18)->GetWindowText(), QStringLiteral("18"));
    EXPECT_EQ(dorrin->property("records").toInt(), 1);
    EXPECT_EQ(dorrin->property("initialUpdates").toInt(), 1);
    EXPECT_EQ(frame()->m_viewCache.size(), views);

    // The built-in family: the same view stays; word length 16 and the chip flag are redone.
    const QString group = QStringLiteral("Watchdog");
    CFormView* watchdog = frame()->ShowDeviceView(QStringLiteral("Caddox"), group);
    ASSERT_NE(watchdog, nullptr);
    EXPECT_EQ(frame()->m_otherChip, 1);
    app->SetWordLength(32);
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Caddox"), group), watchdog);
    EXPECT_EQ(app->CurrentFrameLength(), 16);
    EXPECT_TRUE(bar->sentCell(16)->isHidden());
    EXPECT_EQ(frame()->m_otherChip, 1);
    EXPECT_EQ(frame()->ShowDeviceView(QStringLiteral("Brenlow"), group), watchdog);
    EXPECT_EQ(frame()->m_otherChip, 0);
    EXPECT_FALSE(frame()->m_viewCache.contains(QStringLiteral("Brenlow") + group));
    EXPECT_EQ(bar->receivedCell(5)->GetWindowText(), QStringLiteral("5"));
}

TEST_F(Frame, OnlyTheConnectedDongleCountsAndItsRemovalIsAShortNotice)
{
    auto backend = std::make_shared<SimBackend>();
    UsbBackend::Install(backend);
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    start();
    ASSERT_TRUE(waitUntil([&] { return app->FirmwareMajor() != 0; }));
    const QString id = app->Reader().DeviceId();
    ASSERT_FALSE(id.isEmpty());
    const QString other = QStringLiteral("\\\\?\\USB#VID_5E9B&PID_0017#9&9.9&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}");
    const QString bootOther = QStringLiteral("\\\\?\\USB#VID_5E9B&PID_FFFF#9&9.9&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}");
    frame()->m_wideReconnectDone = 1;
    // A second dongle arriving, or one that was never connected going, changes nothing.
    for (const QString& name : {other, bootOther}) {
        frame()->OnDeviceChange(DeviceChangeFilter::Event::Arrival, name);
        frame()->OnDeviceChange(DeviceChangeFilter::Event::RemoveComplete, name);
    }
    EXPECT_TRUE(notes.texts().isEmpty());
    EXPECT_EQ(app->Reader().DeviceId(), id);
    EXPECT_EQ(app->DongleState(), 0);
    EXPECT_EQ(frame()->m_wideReconnectDone, 1);

    frame()->OnDeviceChange(DeviceChangeFilter::Event::RemoveComplete,
                            QStringLiteral("\\\\?\\") + id.toLower() + QStringLiteral("#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}"));
    const auto entries = notes.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, RecordingNotifier::Kind::TimedNotice);
    EXPECT_EQ(entries[0].text, QStringLiteral("The SPI dongle was disconnected"));
    EXPECT_EQ(entries[0].caption, QStringLiteral("Tambor"));
    EXPECT_EQ(entries[0].ms, 1500);
    EXPECT_EQ(frame()->m_wideReconnectDone, 0);
    EXPECT_EQ(app->DongleState(), 1);
    // The frame's message bar is attached but never takes room.
    auto* central = frame()->findChild<QWidget*>(QStringLiteral("ViewStack"));
    ASSERT_NE(central, nullptr);
    ASSERT_NE(CCtrlMessageBar::fromWidget(central), nullptr);
    EXPECT_EQ(CCtrlMessageBar::QueryHeight(central), 0);
}

TEST_F(Frame, RepliesAreUnpackedWithTheLengthOfTheWordTheyAnswer)
{
    start();
    receive({0xFA, 5, 4, 1});
    auto* active = new RecorderView;
    frame()->SetActiveView(active);
    OwedWords& owed = app->Writer().Owed();
    // A 16-bit word, then a 32-bit one; the second has made 32 the word length before the
    // first one's reply is handled.
    owe(16);
    owe(32);
    app->SetWordLength(32);
    const auto reply = [](std::uint8_t length, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> r(16, 0);
        r[0] = length;
        std::copy(data.begin(), data.end(), r.begin() + 4);
        return r;
    };
    receive(reply(16, {0xAA, 0xA8}));
    receive(reply(32, {0xAA, 0xA8, 0x12, 0x34}));
    ASSERT_EQ(active->count(WM_SPI_DATA), 2);
    EXPECT_EQ(active->seen[0].wParam, WPARAM(16));
    EXPECT_EQ(active->seen[1].wParam, WPARAM(32));
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0xAAA81234"));
    // Nothing owed: the reply is nobody's. It is shown with the word length, but no device
    // view paints it.
    receive(reply(0, {0x55, 0x55, 0x55, 0x55}));
    EXPECT_EQ(active->count(WM_SPI_DATA), 2);
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0x55555555"));

    // Status packets and outputs-only replies answer no word and leave the queue alone.
    owe(16);
    receive({0x85, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    receive({0x10, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(owed.Size(), 1u);
    receive(reply(16, {0xAA, 0xA8}));
    EXPECT_EQ(active->seen.back().wParam, WPARAM(16));

    // A lost reply: the next one's echoed length skips the entry that will never be answered.
    owe(16);
    owe(32);
    owe(16);
    receive(reply(32, {0, 0, 0, 1}));
    EXPECT_EQ(active->seen.back().wParam, WPARAM(32));
    receive(reply(16, {0, 1}));
    EXPECT_EQ(active->seen.back().wParam, WPARAM(16));
    EXPECT_EQ(owed.Size(), 0u);
}

TEST_F(Frame, ABurstOfWordsIsDrawnOnceAndEndsOnItsLastWordWithEveryLogLine)
{
    start();
    receive({0xFA, 5, 4, 1}); // 16-byte generation: reply data from byte 4
    CFormView* generic = frame()->CachedView(CMainFrame::keySingleCommand());
    ASSERT_NE(generic, nullptr);
    frame()->SetActiveView(generic);
    auto* log = generic->findChild<GenericLogView*>(QStringLiteral("log"));
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(waitUntil([&] { return log->isVisible() && frame()->wordBarDock()->isVisible(); }));

    // Words of different lengths: the lamps above a short word keep the longer one before it,
    // as drawing every word would leave them.
    struct Word
    {
        int bits;
        std::uint64_t sent, received;
        const char *sentLine, *receivedLine;
    };
    const Word words[] = {
        {40, 0xFF00FF00FF, 0x00FF00FF00, "0xFF 00 FF 00 FF Sent", "0x00 FF 00 FF 00 Received"},
        {8, 0x5A, 0xA5, "0x5A Sent", "0xA5 Received"},
        {40, 0x123456789A, 0xA987654321, "0x12 34 56 78 9A Sent", "0xA9 87 65 43 21 Received"},
        {16, 0x8001, 0x7FFE, "0x80 01 Sent", "0x7F FE Received"},
    };
    constexpr int kRounds = 25;
    const auto bitsOf = [](std::uint64_t value, int n) {
        std::vector<std::uint8_t> bits(std::size_t(n), 0);
        for (int i = 0; i < n; ++i)
            bits[std::size_t(i)] = (value >> i) & 1;
        return bits;
    };
    const auto replyOf = [](std::uint64_t value, int n) {
        std::vector<std::uint8_t> r(16, 0);
        r[0] = std::uint8_t(n);
        for (int i = 0; i < n / 8; ++i)
            r[std::size_t(4 + i)] = std::uint8_t(value >> (n - 8 * (i + 1)));
        return r;
    };
    const auto lamps = [&](bool sentRow) {
        std::vector<bool> on;
        for (int i = 0; i < CSpiWordBar::kBits; ++i)
            on.push_back((sentRow ? frame()->wordBar()->sentCell(i) : frame()->wordBar()->receivedCell(i))->IsSet());
        return on;
    };
    const QString sentBefore = frame()->panes().text(StatusPanes::kWordSent);
    const QString receivedBefore = frame()->panes().text(StatusPanes::kWordReceived);
    const std::vector<bool> sentLampsBefore = lamps(true);
    const std::vector<bool> receivedLampsBefore = lamps(false);
    const int linesBefore = log->count();

    // The burst, as fast as the frame is handed it: nothing is drawn in between.
    QStringList expectedLines;
    for (int round = 0; round < kRounds; ++round) {
        for (const Word& w : words) {
            app->SetWordLength(w.bits);
            wordSent(bitsOf(w.sent, w.bits));
            receive(replyOf(w.received, w.bits));
            expectedLines << QLatin1String(w.sentLine) << QLatin1String(w.receivedLine);
        }
    }
    EXPECT_TRUE(frame()->WordDisplayPending());
    EXPECT_EQ(frame()->panes().text(StatusPanes::kWordSent), sentBefore);
    EXPECT_EQ(frame()->panes().text(StatusPanes::kWordReceived), receivedBefore);
    EXPECT_EQ(lamps(true), sentLampsBefore);
    EXPECT_EQ(lamps(false), receivedLampsBefore);

    // Once the screen's next refresh has come: the last word, the lamps as the burst left them
    // and every line of the log, in order, scrolled to the newest.
    ASSERT_TRUE(waitUntil([&] { return !frame()->WordDisplayPending() && !log->RefreshPending(); }));
    EXPECT_EQ(frame()->panes().text(StatusPanes::kWordSent), QStringLiteral("Word Sent: 0x8001"));
    EXPECT_EQ(frame()->panes().text(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0x7FFE"));
    const std::vector<bool> sentLamps = lamps(true);
    const std::vector<bool> receivedLamps = lamps(false);
    for (int i = 0; i < CSpiWordBar::kBits; ++i) {
        // Bits 0..15 from the last word, 16..39 from the last 40-bit one.
        const Word& w = i < 16 ? words[3] : words[2];
        EXPECT_EQ(sentLamps[std::size_t(i)], bool((w.sent >> i) & 1)) << i;
        EXPECT_EQ(receivedLamps[std::size_t(i)], bool((w.received >> i) & 1)) << i;
    }
    ASSERT_EQ(log->count(), linesBefore + expectedLines.size());
    QStringList lines;
    for (int row = linesBefore; row < log->count(); ++row)
        lines << log->line(row);
    EXPECT_EQ(lines, expectedLines);
    QScrollBar* scroll = log->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

TEST_F(Frame, RepliesToTheHostsOwnWordsReachTheGenericViewsOnly)
{
    start();
    receive({0xFA, 5, 4, 1});
    app->SetWordLength(16);
    auto* device = new RecorderView;
    auto* single = new RecorderView;
    auto* batch = new RecorderView;
    cacheAs(CMainFrame::keySingleCommand(), single);
    cacheAs(CMainFrame::keyBatchCommands(), batch);
    frame()->SetActiveView(device);
    // A batch run's word, then the shown device view's read.
    owe(16, true);
    receive(reply16(0x12, 0x34));
    owe(16);
    receive(reply16(0x56, 0x78));
    ASSERT_EQ(device->count(WM_SPI_DATA), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device->seen.back().data[std::size_t(i)], (0x5678 >> i) & 1) << "bit " << i;
    EXPECT_EQ(single->count(WM_SPI_DATA), 2);
    EXPECT_EQ(batch->count(WM_SPI_DATA), 2);
    EXPECT_EQ(pane(StatusPanes::kWordReceived), QStringLiteral("Word Rcvd: 0x5678"));

    // A generic view that is the one shown hears the reply to its own word once.
    frame()->SetActiveView(single);
    owe(16, true);
    receive(reply16(0x9A, 0xBC));
    EXPECT_EQ(single->count(WM_SPI_DATA), 3);
    EXPECT_EQ(batch->count(WM_SPI_DATA), 3);
    EXPECT_EQ(device->count(WM_SPI_DATA), 1);
    restoreCache();
}
