/*
 * Tests the adapter that lets the built-in views run over HostServices when no BrenlowHost is
 * installed. FakeFrame records every WM_SET_WORD_FORMAT that reaches it. FakeServices records each
 * word handed to SendSpiWord and raises its own failure notice. The fixture installs both, plus a
 * RecordingNotifier, and TearDown clears the services instance and the other-chip source so no
 * test leaks state into the next. The tests cover where the 16-bit word format lands, the bit
 * order and word code of sent words, how failures and unknown firmware are reported, and where
 * OtherChip gets its answer.
 */
#include "BrenlowTestSupport.h"
#include "HostServices.h"
#include "HostServicesBrenlowHost.h"
#include "RecordingNotifier.h"

#include <QEvent>
#include <QWidget>

namespace {

using brenlowtest::click;
using brenlowtest::openView;

// The main frame's part in the word format: WM_SET_WORD_FORMAT sets word code, word length,
// the word bar and the SPI type.
class FakeFrame : public QWidget, public CMessageTarget
{
public:
    int wordLength = 0;
    int barLength = 0;
    int spiType = -1;
    std::vector<std::pair<WPARAM, LPARAM>> formats;

    // Each WM_SET_WORD_FORMAT is appended to formats, and both word length and bar length take
    // wParam while the SPI type takes lParam. Any other message is ignored.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SET_WORD_FORMAT) {
            formats.emplace_back(wParam, lParam);
            wordLength = static_cast<int>(wParam);
            barLength = static_cast<int>(wParam);
            spiType = static_cast<int>(lParam);
        }
        return 0;
    }

protected:
    // Posted window messages are tried through DispatchWindowMessage first, so PostMessage calls
    // reach WindowProc when the frame's queue is flushed. Other events fall through to QWidget.
    bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QWidget::event(e); }
};

class FakeServices : public HostServices
{
public:
    int firmwareMajor = 5;
    bool sendSucceeds = true;
    QWidget* mainWindow = nullptr;
    SpiSettings settings;
    std::vector<std::pair<BitVector, WordCode>> sent;
    int failureNotices = 0;

    // Every word is recorded, even when the send fails. On failure the fake raises one notice
    // itself, so a test can tell whether the adapter adds a second one.
    bool SendSpiWord(const BitVector& bits, WordCode code) override
    {
        sent.emplace_back(bits, code);
        if (!sendSucceeds) {
            ++failureNotices; // the application shows its notice itself
            userNotifier().message("host notice");
        }
        return sendSucceeds;
    }
    bool SendDigitalOutputs() override { return true; }
    void SetDigitalOutputs(std::uint32_t, std::uint32_t) override {}
    std::uint32_t DigitalOutputs() const override { return 0; }
    void SendDataWordCommand(std::uint8_t, std::uint32_t) override {}
    bool WritePacket(const std::uint8_t*, int) override { return true; }
    void SetWordLength(int bits) override { settings.wordLength = static_cast<std::uint32_t>(bits); }
    int CurrentFrameLength() const override { return static_cast<int>(settings.wordLength); }
    SpiSettings GetSpiSettings() const override { return settings; }
    void SetSpiSettings(const SpiSettings& s) override { settings = s; }
    int SpiPort() const override { return 0; }
    void SetSpiPort(int) override {}
    // Both NewProtocol and FirmwareMajor follow firmwareMajor, so setting it to 0 makes the
    // firmware look unknown to both queries.
    bool NewProtocol() const override { return firmwareMajor >= 5; }
    int FirmwareMajor() const override { return firmwareMajor; }
    int DongleState() const override { return 1; }
    bool SendFailed() const override { return !sendSucceeds; }
    QWidget* MainWindow() const override { return mainWindow; }
};

class HostServicesAdapter : public ::testing::Test
{
protected:
    FakeServices services;
    FakeFrame frame;
    RecordingNotifier notices;
    // Members are built in declaration order, so notices exists before scopedNotifier registers it
    // and outlives it when the scope ends.
    ScopedNotifier scopedNotifier{&notices};

    void SetUp() override
    {
        BrenlowHost::setInstance(nullptr); // the adapter
        services.mainWindow = &frame;
        HostServices::setInstance(&services);
    }
    void TearDown() override
    {
        HostServices::setInstance(nullptr);
        // Resetting to an empty source matters because a test may install a lambda that captures
        // one of its own locals by reference.
        HostServicesBrenlowHost::setOtherChipSource({});
    }
};

// A plug-in view announced 32-bit words; showing a built-in view afterwards wins.
TEST_F(HostServicesAdapter, ShowAfterThirtyTwoBitPluginViewSetsSixteen)
{
    // The 32-bit format is posted before the view opens, so after the flush the frame has seen
    // 32/1 first and 16/0 last.
    PostMessage(&frame, WM_SET_WORD_FORMAT, 32, 1);
    auto view = openView("Injector 1 Driver");
    ASSERT_TRUE(view);
    // Only the frame's queued events are delivered, which flushes both format messages in the
    // order they were posted.
    QCoreApplication::sendPostedEvents(&frame, 0);
    ASSERT_EQ(frame.formats.size(), 2u);
    EXPECT_EQ(frame.formats.back(), (std::pair<WPARAM, LPARAM>{16, 0}));
    EXPECT_EQ(frame.wordLength, 16);
    EXPECT_EQ(frame.barLength, 16);
    EXPECT_EQ(frame.spiType, 0);
}

TEST_F(HostServicesAdapter, WithoutFrameTheSettingsAreSetDirectly)
{
    // With no main window there is no frame to post to, so the 16-bit format and SPI type 0 must
    // show up in the services' settings instead.
    services.mainWindow = nullptr;
    services.settings.wordLength = 32;
    services.settings.spiType = 1;
    auto view = openView("Watchdog");
    ASSERT_TRUE(view);
    EXPECT_EQ(services.settings.wordLength, 16u);
    EXPECT_EQ(services.settings.spiType, 0u);
}

TEST_F(HostServicesAdapter, WordsGoThroughTheHostSendPathAsCodeSixteen)
{
    auto view = openView("Battery Switch");
    ASSERT_TRUE(view);
    QTest::mouseClick(view->Cell(0, 7), Qt::LeftButton);
    click(view->WriteButton(0));
    ASSERT_EQ(services.sent.size(), 1u);
    EXPECT_EQ(services.sent[0].second, 16);
    // Clicking cell 7 of row 0 sets low-byte bit 7 (0x80), and the high byte 0x26 sets bits 9, 10
    // and 13: 0x80 + 0x200 + 0x400 + 0x2000 = 0x2680.
    const BitVector expected{0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0}; // 0x2680, bit 0 first
    EXPECT_EQ(services.sent[0].first, expected);
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(HostServicesAdapter, HostFailureIsReportedOnce)
{
    services.sendSucceeds = false;
    // SendWord16 is static, so the send path is exercised without opening any view.
    CBrenlowBaseView::SendWord16(0x1000);
    EXPECT_EQ(services.failureNotices, 1);
    // The only notice is the one the services raised, so the adapter adds none of its own.
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(HostServicesAdapter, UnknownFirmwareSendsNothing)
{
    services.firmwareMajor = 0;
    CBrenlowBaseView::SendWord16(0x1000);
    // With firmware major 0, nothing reaches SendSpiWord, and the notifier receives the adapter's
    // own failure message instead.
    EXPECT_TRUE(services.sent.empty());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices.texts()[0].startsWith("Failed to send SPI word."));
}

TEST_F(HostServicesAdapter, OtherChipComesFromTheFrame)
{
    HostServicesBrenlowHost adapter;
    // With no source installed the answer is false. With a source, each call reads it again, which
    // is why changing caddox changes the next result. Without a main window or without services
    // the answer is nullopt, and FirmwareMajor then falls back to 0.
    EXPECT_EQ(adapter.OtherChip(), std::optional<bool>(false));
    bool caddox = true;
    HostServicesBrenlowHost::setOtherChipSource([&caddox] { return caddox; });
    EXPECT_EQ(adapter.OtherChip(), std::optional<bool>(true));
    caddox = false;
    EXPECT_EQ(adapter.OtherChip(), std::optional<bool>(false));
    services.mainWindow = nullptr;
    EXPECT_EQ(adapter.OtherChip(), std::nullopt);
    HostServices::setInstance(nullptr);
    EXPECT_EQ(adapter.OtherChip(), std::nullopt);
    EXPECT_EQ(adapter.FirmwareMajor(), 0);
}

} // namespace
