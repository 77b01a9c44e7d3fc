// The "Single Command" view inside the real application, talking to the simulated dongle.
#include "CHexEdit.h"
#include "CMainFrame.h"
#include "CColorStatic.h"
#include "CSpiWordBar.h"
#include "CTamborDoc.h"
#include "CTamborApp.h"
#include "CTamborView.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"
#include "SimDongle.h"
#include "SimProfile.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include <memory>

namespace {

class GenericViewOnDongle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        m_cwd = QDir::currentPath();
        // The frame shows the ADC controls on the version reply when this marker exists.
        QFile marker(QDir(TestEnvironment::driveC()).filePath(QStringLiteral("TamborShowAdc.txt")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.close();

        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        dongle = backend->Attach(SimProfile::Larkspur547());
        QDir().mkpath(plugins.path() + QStringLiteral("/Plugins"));
        app = std::make_unique<CTamborApp>();
        app->SetPluginFolder(plugins.path() + QStringLiteral("/Plugins"));
        app->SetFirmwareFolder(firmware.path());
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(waitUntil([&] { return app->FirmwareMajor() != 0; }));
        view = qobject_cast<CTamborView*>(app->GetMainFrame()->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        app.reset();
        UsbBackend::Install(nullptr);
        QDir::setCurrent(m_cwd);
    }

    template <typename T>
    T* child(const QString& name)
    {
        T* widget = view->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void click(const QString& name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // Clicks `name` and returns the OUT packet it caused.
    std::vector<std::uint8_t> packetAfter(const QString& name)
    {
        const std::size_t before = dongle->OutCount();
        click(name);
        if (!dongle->WaitForOutCount(before + 1, 5000))
            return {};
        return dongle->OutLog()[before].bytes;
    }
    bool logHas(const QString& line)
    {
        return waitUntil([&] { return view->LogLines().contains(line); });
    }

    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::shared_ptr<SimBackend> backend;
    std::shared_ptr<SimDongle> dongle;
    QTemporaryDir plugins;
    QTemporaryDir firmware;
    std::unique_ptr<CTamborApp> app;
    CTamborView* view = nullptr;

private:
    QString m_cwd;
};
} // namespace

TEST_F(GenericViewOnDongle, WordsInBothModesReachTheDongleAndComeBack)
{
    for (int n : {8, 16, 24, 32, 40}) {
        SCOPED_TRACE(n);
        click(QStringLiteral("length%1").arg(n));
        // Hexadecimal: the top and bottom nibble set.
        click(QStringLiteral("hex"));
        auto* hex = child<CHexEdit>(QStringLiteral("hexWord"));
        hex->selectAll();
        QTest::keyClicks(hex, QStringLiteral("8") + QStringLiteral("0").repeated(n / 4 - 2) + QStringLiteral("1"));
        std::vector<std::uint8_t> packet = packetAfter(QStringLiteral("sendOnce"));
        ASSERT_EQ(packet.size(), 16u);
        // Most significant bit first: data bytes from byte 4.
        const std::uint64_t value = (std::uint64_t(1) << (n - 1)) | 1u;
        QString word = QStringLiteral("0x");
        for (int b = 0; b < n / 8; ++b) {
            const int expected = int((value >> (n - 8 * (b + 1))) & 0xFF);
            EXPECT_EQ(packet[4 + b], expected) << "byte " << b;
            word += QStringLiteral("%1 ").arg(expected, 2, 16, QLatin1Char('0')).toUpper();
        }
        EXPECT_TRUE(logHas(word + QStringLiteral("Sent")));
        EXPECT_TRUE(logHas(word + QStringLiteral("Received"))); // the dongle loops the word back
        EXPECT_EQ(view->LogLines().count(word + QStringLiteral("Sent")), 1);

        // Binary: bit 1 only.
        click(QStringLiteral("binary"));
        for (int i = 0; i < n; ++i) {
            auto* button = child<QPushButton>(QStringLiteral("bit%1").arg(i));
            if ((button->text() == QLatin1String("1")) != (i == 1))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        packet = packetAfter(QStringLiteral("sendOnce"));
        ASSERT_EQ(packet.size(), 16u);
        EXPECT_EQ(packet[4 + n / 8 - 1], 0x02);
        EXPECT_TRUE(logHas(QStringLiteral("0x") + QStringLiteral("00 ").repeated(n / 8 - 1) +
                           QStringLiteral("02 Received")));
    }
    // Nothing failed: the only notice is the connection's.
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The SPI dongle was connected")});
}

TEST_F(GenericViewOnDongle, ContinuousSendKeepsTheDongleBusyUntilStopped)
{
    auto* start = child<QPushButton>(QStringLiteral("sendContinuously"));
    const std::size_t before = dongle->OutCount();
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(dongle->WaitForOutCount(before + 10, 5000));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), QStringLiteral("Send Continuously"));
    EXPECT_TRUE(waitUntil([&] { return view->LogLines().count(QStringLiteral("0x00 Received")) >= 10; }));

    // At exit the application ends the loop and joins it before the dongle goes away.
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(dongle->WaitForOutCount(dongle->OutCount() + 3, 5000));
    view->StopWorkers();
    EXPECT_FALSE(view->SendingContinuously());
    EXPECT_EQ(start->text(), QStringLiteral("Send Continuously"));
    const std::size_t stopped = dongle->OutCount();
    // The pipe is free again: the word goes out (once the loop's last replies are in, it may
    // wait for them in the transport), and the loop sends nothing more.
    // The loop's thread was joined: nothing of it can follow.
    EXPECT_TRUE(app->SendSpiWord(BitVector(8, 0), 8));
    EXPECT_TRUE(dongle->WaitForOutCount(stopped + 1, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(dongle->OutCount(), stopped + 1);
}

TEST_F(GenericViewOnDongle, OutputsAndAdcReachTheDongle)
{
    click(QStringLiteral("length24"));
    std::vector<std::uint8_t> packet = packetAfter(QStringLiteral("high6"));
    ASSERT_EQ(packet.size(), 16u);
    EXPECT_TRUE(packet[1] & 0x40); // outputs only
    EXPECT_EQ(packet[0], 24);      // with the current word length
    EXPECT_EQ(packet[3], 0x40);
    EXPECT_TRUE(waitUntil([&] { return dongle->Outputs() == 0x40; }));
    packet = packetAfter(QStringLiteral("high8"));
    ASSERT_EQ(packet.size(), 16u);
    EXPECT_EQ(packet[2] & 0x80, 0x80);
    EXPECT_EQ(packet[3], 0x40);
    EXPECT_TRUE(waitUntil([&] { return dongle->Output8() == 1; }));
    packetAfter(QStringLiteral("low6"));
    EXPECT_TRUE(waitUntil([&] { return dongle->Outputs() == 0; }));
    EXPECT_TRUE(view->LogLines().isEmpty()); // outputs-only frames are no words

    auto* read = child<QPushButton>(QStringLiteral("readAdc"));
    ASSERT_TRUE(read->isVisibleTo(view));
    dongle->SetAdc(15, 0x8000);
    child<QComboBox>(QStringLiteral("adcChannel"))->setCurrentIndex(15);
    packet = packetAfter(QStringLiteral("readAdc"));
    const std::vector<std::uint8_t> request = {0x80, 1, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(packet, request);
    auto* value = child<QLabel>(QStringLiteral("adcValue"));
    EXPECT_TRUE(waitUntil([&] { return value->text() == QStringLiteral("1.65 V"); })) << value->text().toStdString();
    EXPECT_TRUE(view->LogLines().isEmpty());
}

TEST_F(GenericViewOnDongle, AFailedOutputChangeIsReportedAndTheNewLevelKept)
{
    dongle->StallNextWrite();
    notes.clear();
    click(QStringLiteral("high3"));
    EXPECT_TRUE(waitUntil([&] { return !notes.texts().isEmpty(); }));
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Failed to send SPI word.  Check to see that a USB SPI "
                                                        "dongle is properly connected to your computer.")});
    EXPECT_EQ(app->DigitalOutputs(), 0x08u);
    // The next change carries the level that did not get through.
    packetAfter(QStringLiteral("high4"));
    EXPECT_TRUE(waitUntil([&] { return dongle->Outputs() == 0x18; })) << int(dongle->Outputs());
}

TEST_F(GenericViewOnDongle, ReadingsShowOnlyWhileTheViewIsActive)
{
    auto* value = child<QLabel>(QStringLiteral("adcValue"));
    dongle->SetAdc(3, 0xFFFF);
    CMainFrame* frame = app->GetMainFrame();
    CFormView* batch = frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Batch Commands"));
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch, view);
    const std::uint8_t request[16] = {0x80, 1, 0, 0, 0, 0, 0, 3};
    ASSERT_TRUE(app->WritePacket(request, 16));
    // A word sent after the request: its reply comes after the reading and reaches this view.
    BitVector word(8, 0);
    word[1] = 1;
    ASSERT_TRUE(app->SendSpiWord(word, 8));
    ASSERT_TRUE(logHas(QStringLiteral("0x02 Received")));
    EXPECT_EQ(value->text(), QStringLiteral("0.00"));

    // Back on this view: the firmware record it is sent adds no line; readings show again.
    const qsizetype lines = view->LogLines().size();
    ASSERT_EQ(frame->ShowDeviceView(QStringLiteral("Generic"), QStringLiteral("Single Command")), view);
    child<QComboBox>(QStringLiteral("adcChannel"))->setCurrentIndex(3);
    click(QStringLiteral("readAdc"));
    EXPECT_TRUE(waitUntil([&] { return value->text() == QStringLiteral("3.30 V"); })) << value->text().toStdString();
    EXPECT_EQ(view->LogLines().size(), lines);
}

TEST_F(GenericViewOnDongle, InitialUpdateShowsTheApplicationsLengthOnTheWordBar)
{
    CSpiWordBar* bar = app->GetMainFrame()->wordBar();
    ASSERT_NE(bar, nullptr);
    const auto shownBits = [&] {
        int n = 0;
        for (int i = 0; i < CSpiWordBar::kBits; ++i)
            n += bar->sentCell(i)->isVisibleTo(bar) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownBits(), app->CurrentFrameLength());
    app->SetWordLength(24);
    // The bar was left at another length (a plug-in view's own doing); a new document copies
    // the application's length into the view and the bar again.
    bar->SetWordLength(40);
    auto* doc = qobject_cast<CTamborDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(shownBits(), 24);
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("length24"))->isChecked());
}

TEST_F(GenericViewOnDongle, EachWordIsLoggedSentBeforeReceivedAlsoWhenSentContinuously)
{
    click(QStringLiteral("length16"));
    click(QStringLiteral("hex"));
    auto* hex = child<CHexEdit>(QStringLiteral("hexWord"));
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("A55A"));
    click(QStringLiteral("clearLog"));
    auto* start = child<QPushButton>(QStringLiteral("sendContinuously"));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->LogLines().size() >= 2000; }, 30000));
    QTest::mouseClick(start, Qt::LeftButton);
    view->StopWorkers();
    // Every reply on its way comes in.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList lines = view->LogLines();
        return lines.count(QStringLiteral("0xA5 5A Sent")) == lines.count(QStringLiteral("0xA5 5A Received"));
    }));
    // The worker may send the next word before the last reply is in: "Sent" lines may run
    // ahead, but a word's reply never comes before the word itself.
    const QStringList lines = view->LogLines();
    int sent = 0, received = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] == QStringLiteral("0xA5 5A Sent"))
            ++sent;
        else if (lines[i] == QStringLiteral("0xA5 5A Received"))
            ++received;
        else
            FAIL() << "line " << i << ": " << lines[i].toStdString();
        ASSERT_LE(received, sent) << "line " << i;
    }
}
