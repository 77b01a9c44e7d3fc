// Words the program sends itself (a batch run, "Send Continuously") go on while the user shows
// a device view and reads a register there: their replies reach the generic views that sent
// them, never the device view as the answer to its read.

#include "CBatchCmdView.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "CTamborView.h"
#include "DorrinChip.h"
#include "HostHarness.h"
#include "RecordingNotifier.h"
#include "SimDongle.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// The chip, taking the time of a real transfer for each frame: the host's continuous senders
// then send no faster than a dongle lets them.
class PacedDorrinChip : public DorrinChip
{
protected:
    std::uint32_t TransferLocked(std::uint32_t word) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return DorrinChip::TransferLocked(word);
    }
};

constexpr std::uint32_t kHostWord = 0x0E000000; // reads the chip's register 0x0E
constexpr std::uint32_t kHostReply = 0x5555;
constexpr std::uint32_t kViewsRegister = 0x0F; // what the device view reads
constexpr std::uint32_t kViewsReply = 0x1234;

QAbstractButton* button(QWidget* view, const char* name)
{
    auto* b = view->findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

int received(const QStringList& log)
{
    int n = 0;
    for (const QString& line : log)
        n += line.endsWith(QLatin1String(" Received"));
    return n;
}

struct Sender
{
    const char* name;
    const char* group; // of the generic device
    std::function<void(QWidget*)> start;
    std::function<void(QWidget*)> stop;
    std::function<int(QWidget*)> received; // replies the generic view has shown
};

QStringList batchLog(QWidget* view)
{
    return static_cast<CBatchCmdView*>(view)->LogLines();
}

const Sender kSenders[] = {
    {"a batch run",
     "Batch Commands",
     [](QWidget* view) {
         auto* available = view->findChild<QListWidget*>(QStringLiteral("commandsAvailable"));
         ASSERT_NE(available, nullptr);
         available->setCurrentItem(available->findItems(QStringLiteral("Poll"), Qt::MatchExactly).value(0));
         QTest::mouseClick(button(view, "addCommand"), Qt::LeftButton);
         QTest::mouseClick(button(view, "logWords"), Qt::LeftButton);
         QTest::mouseClick(button(view, "sendContinuously"), Qt::LeftButton);
     },
     [](QWidget* view) {
         auto* batch = static_cast<CBatchCmdView*>(view);
         batch->OnSendContinuously();
         EXPECT_TRUE(waitUntil([&] { return !batch->IsRunning(); }, 10000));
     },
     [](QWidget* view) { return received(batchLog(view)); }},
    {"Send Continuously",
     "Single Command",
     [](QWidget* view) {
         QTest::mouseClick(button(view, "length32"), Qt::LeftButton);
         QTest::mouseClick(button(view, "hex"), Qt::LeftButton);
         auto* hex = view->findChild<QLineEdit*>(QStringLiteral("hexWord"));
         ASSERT_NE(hex, nullptr);
         hex->selectAll();
         QTest::keyClicks(hex, QStringLiteral("0E000000"));
         QTest::mouseClick(button(view, "sendContinuously"), Qt::LeftButton);
     },
     [](QWidget* view) { static_cast<CTamborView*>(view)->StopWorkers(); },
     [](QWidget* view) { return received(static_cast<CTamborView*>(view)->LogLines()); }},
};

} // namespace

TEST(HostWordReplies, AreNoReadOfTheDeviceViewShownMeanwhile)
{
    for (const Sender& sender : kSenders) {
        SCOPED_TRACE(sender.name);
        TestEnvironment::reset();
        RecordingNotifier notes;
        ScopedNotifier scope(&notes);
        auto chip = std::make_shared<PacedDorrinChip>();
        chip->SetRegister(int(kHostWord >> 24), kHostReply);
        chip->SetRegister(int(kViewsRegister), kViewsReply);
        HostHarness host({QStringLiteral("ZelkorDorrin")}, chip);
        ASSERT_TRUE(host.Start());
        notes.clear();
        host.App().GetDocument()->SetQuickCommand(QStringLiteral("Poll"), bitsOf(kHostWord, 32));

        CFormView* generic = host.Open(QStringLiteral("Generic"), QString::fromLatin1(sender.group));
        ASSERT_NE(generic, nullptr);
        sender.start(generic);
        ASSERT_TRUE(waitUntil([&] { return sender.received(generic) > 0; }, 10000));

        // The user goes to a device view (clicking again should the busy tree miss the click);
        // the host's words go on.
        CFormView* device = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            device = host.Open(QStringLiteral("Dorrin"), QStringLiteral("SGFS"));
            return device && QLatin1String(device->metaObject()->className()) == QLatin1String("CDorrinSgfsView");
        }));
        ASSERT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 32; }));
        const int shownBefore = sender.received(generic);
        // Host words go out that the program has not yet heard the replies of, then the read.
        const std::size_t out = host.Dongle().OutCount();
        for (int i = 0; i < 1000 && host.Dongle().OutCount() < out + 3; ++i)
            QThread::msleep(10);
        ASSERT_GE(host.Dongle().OutCount(), out + 3);
        button(device, "REG.Read")->click();

        EXPECT_TRUE(waitUntil([&] { return rowCells(device, QStringLiteral("REG"), 16) == kViewsReply; }, 10000))
            << std::hex << rowCells(device, QStringLiteral("REG"), 16);
        // The generic view still hears every reply to its words.
        EXPECT_TRUE(waitUntil([&] { return sender.received(generic) >= shownBefore + 3; }, 10000));
        sender.stop(generic);
        EXPECT_EQ(rowCells(device, QStringLiteral("REG"), 16), kViewsReply);
        EXPECT_TRUE(notes.texts().isEmpty()) << notes.texts().join(QLatin1Char('\n')).toStdString();
    }
}
