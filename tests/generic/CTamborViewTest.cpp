/*
 * Widget tests that drive CTamborView only through child widgets found by object name, with a
 * FakeHost standing in for the application and a RecordingNotifier capturing messages and
 * supplying queued answers and file names. Each test builds a fresh document and view, then checks
 * what is shown, what reaches the host and what lands in the log. Replies and status packets are
 * injected by calling WindowProc with WM_SPI_DATA, the way the frame forwards them. The continuous
 * send and ADC loops run on workers, so several tests wait on the host or poll with QTRY, and they
 * check how stopping and destroying the view join those workers.
 */
#include "CHexEdit.h"
#include "CTamborDoc.h"
#include "CTamborView.h"
#include "FakeHost.h"
#include "GenericAdc.h"
#include "GenericLogView.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The lengths offered by the radios named length8 to length40; the loop tests step through each
// one.
constexpr int kLengths[] = {8, 16, 24, 32, 40};

class TamborViewTest : public ::testing::Test
{
protected:
    // The environment is reset first so stored settings from one test cannot leak into the next;
    // the document is attached before InitialUpdate so the view reads its flags and quick commands
    // from it.
    void SetUp() override
    {
        TestEnvironment::reset();
        doc.SetBinaryFlag(1); // a fresh document asks for hexadecimal entry
        view = std::make_unique<CTamborView>();
        view->SetDocument(&doc);
        // The fake host is pointed at the view before InitialUpdate, so anything the host reports
        // back about sent words already has a receiver.
        host.wordSentTarget = view.get();
        view->InitialUpdate();
        view->show();
        // Clicks and the isVisibleTo checks need a real, exposed window; if exposure fails, the
        // test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The view goes first, joining any running worker while the host still exists; only then is
    // the host's back pointer cleared.
    void TearDown() override
    {
        view.reset();
        host.wordSentTarget = nullptr;
    }

    // Looks up a child by object name; EXPECT rather than ASSERT, so a missing name is recorded as
    // a failure naming the object while the (possibly null) pointer is still returned.
    template <typename T>
    T* child(const QString& name)
    {
        T* widget = view->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QPushButton* button(const QString& name) { return child<QPushButton>(name); }
    QPushButton* bit(int i) { return button(QStringLiteral("bit%1").arg(i)); }
    CHexEdit* hexWord() { return child<CHexEdit>(QStringLiteral("hexWord")); }
    GenericLogView* log() { return child<GenericLogView>(QStringLiteral("log")); }
    QListWidget* quickList() { return child<QListWidget>(QStringLiteral("quickCommands")); }
    void click(const QString& name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    void clickLength(int n) { click(QStringLiteral("length%1").arg(n)); }
    // Counts, among the 40 bit buttons, those visible relative to the view, so the count does not
    // depend on whether the top-level window is shown.
    int visibleBits()
    {
        int n = 0;
        for (int i = 0; i < 40; ++i)
            n += bit(i)->isVisibleTo(view.get()) ? 1 : 0;
        return n;
    }
    int visibleLabels()
    {
        int n = 0;
        for (int i = 0; i < 40; ++i)
            n += child<QLabel>(QStringLiteral("bitLabel%1").arg(i))->isVisibleTo(view.get()) ? 1 : 0;
        return n;
    }
    // Joins the button texts from bit count-1 down to bit 0, giving the most significant bit
    // first: bits 0 and 2 set with count 8 give "00000101".
    QString bitTexts(int count)
    {
        QString texts;
        for (int i = count - 1; i >= 0; --i)
            texts += bit(i)->text();
        return texts;
    }
    // Clicks the centre of the row's rectangle in the viewport, so the selection arrives through
    // mouse handling as a user's would.
    void clickQuickCommand(int row)
    {
        QListWidget* list = quickList();
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Delivers what the frame forwards for an SPI reply: the code and the 144-byte bit array.
    void deliverReply(std::uint64_t value, WPARAM code)
    {
        // One byte per bit, low bit first: 0xA5C3 sets indices 0, 1, 6, 7, 8, 10, 13 and 15. Only
        // the low 64 of the 144 entries can ever be set here.
        std::vector<std::uint8_t> bits(144, 0);
        for (std::size_t i = 0; i < 64; ++i)
            bits[i] = (value >> i) & 1u;
        // The WPARAM carries the reply's length in bits; a later test passes 200 to show it is
        // clamped to 144.
        view->WindowProc(WM_SPI_DATA, code, reinterpret_cast<LPARAM>(bits.data()));
    }
    // Builds a 16-byte packet starting 0x81, with the status code in byte 1 and two data bytes at
    // indexes 4 and 5; the code is also passed in the upper 16 bits of the WPARAM.
    void deliverStatus(std::uint8_t code, std::uint8_t b4, std::uint8_t b5)
    {
        std::uint8_t packet[16] = {0x81, code, 0, 0, b4, b5};
        view->WindowProc(WM_SPI_DATA, WPARAM(code) << 16, reinterpret_cast<LPARAM>(packet));
    }

    // Declaration order matters: the notifier must exist before scopedNotifier installs it, and
    // doc and host are declared before view, so they outlive it even when TearDown is skipped.
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{&notifier};
    FakeHost host;
    CTamborDoc doc;
    std::unique_ptr<CTamborView> view;
};
} // namespace

// A fresh view takes its mode and length from the document and the host, and refreshing on
// OnNewDocument must neither mark the document modified nor push a length back to the host.
TEST_F(TamborViewTest, InitialUpdateFollowsTheApplicationAndLeavesItAlone)
{
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("binary"))->isChecked());
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("length8"))->isChecked());
    EXPECT_EQ(visibleBits(), 8);
    EXPECT_FALSE(doc.IsModified());

    // A document read with hexadecimal entry, while a plug-in left 32 bits.
    host.frameLength = 32;
    doc.SetBinaryFlag(0);
    doc.OnNewDocument();
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("hex"))->isChecked());
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("length32"))->isChecked());
    EXPECT_TRUE(hexWord()->isVisibleTo(view.get()));
    EXPECT_EQ(visibleBits(), 0);
    EXPECT_FALSE(doc.IsModified());
    // Following the application's length is the view's own change: it sets no length.
    EXPECT_EQ(host.setWordLengthCalls.load(), 0);
}

// For each length, every set bit is cleared and then only bit 0 and bit n-1 are set. The sent code
// equals n, and the hex field shows the same value.
TEST_F(TamborViewTest, SendOnceInBinaryAndHexAtEveryLength)
{
    for (int n : kLengths) {
        SCOPED_TRACE(n);
        click(QStringLiteral("binary"));
        clickLength(n);
        EXPECT_EQ(host.frameLength.load(), n);
        EXPECT_EQ(visibleBits(), n);
        for (int i = 0; i < n; ++i)
            if (bit(i)->text() == QLatin1String("1"))
                QTest::mouseClick(bit(i), Qt::LeftButton);
        QTest::mouseClick(bit(0), Qt::LeftButton);
        QTest::mouseClick(bit(n - 1), Qt::LeftButton);
        // For n = 8 this is 0x81; for n = 40 it is 0x8000000001. Both end bits prove that the full
        // width is sent.
        const std::uint64_t value = (std::uint64_t(1) << (n - 1)) | 1u;
        click(QStringLiteral("sendOnce"));
        ASSERT_FALSE(host.sends().empty());
        EXPECT_EQ(host.sends().back().bits, bitsOf(value, n));
        EXPECT_EQ(host.sends().back().code, n);

        // Hex shows the same word; a typed value is sent as typed.
        click(QStringLiteral("hex"));
        // QString::number gives lowercase digits, so toUpper matches the field's uppercase
        // display, e.g. "81".
        EXPECT_EQ(hexWord()->text(), QString::number(value, 16).toUpper());
        hexWord()->selectAll();
        QTest::keyClicks(hexWord(), QStringLiteral("a5"));
        click(QStringLiteral("sendOnce"));
        EXPECT_EQ(host.sends().back().bits, bitsOf(0xA5, n));
        EXPECT_EQ(host.sends().back().code, n);
        ASSERT_GE(log()->count(), 2);
        // The sent line lists n/8 bytes with leading zeros: for n = 24 it reads "0x00 00 A5 Sent".
        EXPECT_EQ(log()->line(log()->count() - 1),
                  QStringLiteral("0x") + QStringLiteral("00 ").repeated(n / 8 - 1) + QStringLiteral("A5 Sent"));

        // Back to binary: the buttons take the hexadecimal value.
        click(QStringLiteral("binary"));
        // Switching back to binary loads the typed 0xA5 into the buttons, read here most
        // significant first.
        EXPECT_EQ(bitTexts(8), QStringLiteral("10100101"));
    }
}

// Shortening the length drops the high hex digits from the text, and lengthening again does not
// bring them back: "1234" becomes "34" and stays so.
TEST_F(TamborViewTest, ShorterLengthCutsTheHexTextForGood)
{
    clickLength(16);
    click(QStringLiteral("hex"));
    hexWord()->selectAll();
    QTest::keyClicks(hexWord(), QStringLiteral("1234"));
    EXPECT_EQ(hexWord()->text(), QStringLiteral("1234"));
    clickLength(8);
    EXPECT_EQ(hexWord()->text(), QStringLiteral("34"));
    clickLength(16);
    EXPECT_EQ(hexWord()->text(), QStringLiteral("34"));
    // An empty field sends zeros.
    hexWord()->clear();
    click(QStringLiteral("sendOnce"));
    EXPECT_EQ(host.sends().back().bits, BitVector(16, 0));
}

// Each pair is (host length, buttons expected). Lengths the radios do not offer, such as 12 or
// 144, fall back to eight buttons, and the labels follow the buttons.
TEST_F(TamborViewTest, BinaryShowsTheLowestBitsOfTheApplicationsLengthOrEight)
{
    // Lengths other than the radios' are left by plug-in views.
    const std::pair<int, int> rows[] = {{8, 8}, {16, 16}, {24, 24}, {32, 32}, {40, 40}, {12, 8}, {144, 8}};
    for (auto [length, shown] : rows) {
        SCOPED_TRACE(length);
        click(QStringLiteral("hex"));
        EXPECT_EQ(visibleBits() + visibleLabels(), 0);
        host.frameLength = length;
        click(QStringLiteral("binary"));
        EXPECT_EQ(visibleBits(), shown);
        EXPECT_EQ(visibleLabels(), shown);
        // Besides the count, the highest shown button must itself be visible, so the visible set
        // is the lowest bits and not some other group.
        EXPECT_TRUE(bit(shown - 1)->isVisibleTo(view.get()));
        EXPECT_FALSE(hexWord()->isVisibleTo(view.get()));
    }
}

TEST_F(TamborViewTest, TabGoesThroughTheBitsInReadingOrder)
{
    clickLength(16);
    // The top row holds the highest bits, each row's highest bit on the left.
    EXPECT_LT(bit(15)->y(), bit(7)->y());
    EXPECT_LT(bit(15)->x(), bit(8)->x());
    // Walks the focus chain, skipping widgets without TabFocus, so labels and other non-stops
    // between buttons are ignored.
    const auto nextTabStop = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // Tab from bit 15 must land on 14, and so on down to bit 0, matching the top-left to
    // bottom-right layout checked above.
    for (int i = 15; i > 0; --i)
        EXPECT_EQ(nextTabStop(bit(i)), bit(i - 1)) << i;
}

// Clicking the radio of the mode already in use must not reload the buttons or the field from the
// other representation.
TEST_F(TamborViewTest, ClickingTheModeInUseKeepsTheBits)
{
    QTest::mouseClick(bit(3), Qt::LeftButton);
    click(QStringLiteral("binary"));
    EXPECT_EQ(bit(3)->text(), QStringLiteral("1"));
    click(QStringLiteral("hex"));
    hexWord()->selectAll();
    QTest::keyClicks(hexWord(), QStringLiteral("7"));
    click(QStringLiteral("hex"));
    EXPECT_EQ(hexWord()->text(), QStringLiteral("7"));
}

// All 40 buttons are set to 1 first; the saveLog and clearLog texts are taken as a baseline to
// detect writes landing on the wrong controls.
TEST_F(TamborViewTest, LengthsLeftByAPlugInStayWithinButtonsAndValue)
{
    clickLength(40);
    for (int i = 0; i < 40; ++i)
        QTest::mouseClick(bit(i), Qt::LeftButton);
    const QString otherTexts = button(QStringLiteral("saveLog"))->text() + button(QStringLiteral("clearLog"))->text();

    // A daisy-chain view left 144 bits: only the forty buttons carry bits.
    host.frameLength = 144;
    click(QStringLiteral("sendOnce"));
    // At length 144 only the 40 button bits are 1 and the other 104 stay 0, while the code still
    // reports 144.
    BitVector expected(144, 0);
    std::fill(expected.begin(), expected.begin() + 40, 1);
    EXPECT_EQ(host.sends().back().bits, expected);
    EXPECT_EQ(host.sends().back().code, 144);

    click(QStringLiteral("hex"));
    EXPECT_EQ(hexWord()->text(), QStringLiteral("FFFFFFFFFF"));
    // setText bypasses the field's typing limit; sixteen F digits are 64 bits, which all reach the
    // sent word.
    hexWord()->setText(QStringLiteral("FFFFFFFFFFFFFFFF"));
    click(QStringLiteral("sendOnce"));
    std::fill(expected.begin(), expected.begin() + 64, 1);
    EXPECT_EQ(host.sends().back().bits, expected);

    // Binary at an odd length shows eight buttons and writes no control past the forty.
    click(QStringLiteral("binary"));
    EXPECT_EQ(visibleBits(), 8);
    // Unchanged texts of the neighbouring buttons show that loading a 64-bit value into the binary
    // display touched no control beyond the forty bits.
    EXPECT_EQ(button(QStringLiteral("saveLog"))->text() + button(QStringLiteral("clearLog"))->text(), otherTexts);
    EXPECT_EQ(child<QLabel>(QStringLiteral("bitLabel0"))->text(), QStringLiteral("0"));

    // A 32-bit length with the 8-bit radio still checked sends 32 bits.
    clickLength(8);
    host.frameLength = 32;
    click(QStringLiteral("sendOnce"));
    EXPECT_EQ(host.sends().back().bits, bitsOf(0xFFFFFFFF, 32));
    // In hexadecimal entry the upper bits come from the value, past the 8-bit typing limit.
    click(QStringLiteral("hex"));
    // The field shows eight digits at length 32 even though the radio is still at 8; a value set
    // directly is sent in full.
    EXPECT_EQ(hexWord()->text(), QStringLiteral("FFFFFFFF"));
    hexWord()->setText(QStringLiteral("A0000005"));
    click(QStringLiteral("sendOnce"));
    EXPECT_EQ(host.sends().back().bits, bitsOf(0xA0000005, 32));
    EXPECT_EQ(host.sends().back().code, 32);
}

// The Stop label and the disabled single-send button mark the running state; each of the first
// five sends carries 0x02, only bit 1.
TEST_F(TamborViewTest, ContinuousSendRunsUntilStoppedOneAtATime)
{
    QPushButton* start = button(QStringLiteral("sendContinuously"));
    QPushButton* once = button(QStringLiteral("sendOnce"));
    QTest::mouseClick(bit(1), Qt::LeftButton);
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(once->isEnabled());
    ASSERT_TRUE(host.waitForSends(5));
    for (const auto& send : host.sends())
        EXPECT_EQ(send.bits, bitsOf(0x2, 8));

    // The word may change while it runs; later sends carry the new word.
    QTest::mouseClick(bit(0), Qt::LeftButton);
    const std::size_t before = host.sends().size();
    ASSERT_TRUE(host.waitForSends(before + 3));
    EXPECT_EQ(host.sends().back().bits, bitsOf(0x3, 8));

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), QStringLiteral("Send Continuously"));
    EXPECT_TRUE(once->isEnabled());
    EXPECT_FALSE(view->SendingContinuously());

    // Started again at once: the old loop is joined first, never two at a time.
    QTest::mouseClick(start, Qt::LeftButton);
    const std::size_t again = host.sends().size();
    ASSERT_TRUE(host.waitForSends(again + 3));
    EXPECT_EQ(host.maxConcurrentSends.load(), 1);
    QTRY_VERIFY(log()->count() > 0);
    EXPECT_EQ(log()->line(0), QStringLiteral("0x02 Sent"));

    // Destroyed while running: the worker is joined with the view, nothing is sent after.
    view.reset();
    const std::size_t total = host.sends().size();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.sends().size(), total);
}

// holdSends blocks the worker inside its first send, so Stop is clicked while that send is under
// way.
TEST_F(TamborViewTest, StopDuringASendEndsTheLoopAfterThatSend)
{
    QPushButton* start = button(QStringLiteral("sendContinuously"));
    host.holdSends(true);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(host.waitForSends(1)); // the first send is under way and held there
    QTest::mouseClick(start, Qt::LeftButton);
    // The buttons return to idle at the click, before the held send finishes.
    EXPECT_EQ(start->text(), QStringLiteral("Send Continuously"));
    EXPECT_TRUE(button(QStringLiteral("sendOnce"))->isEnabled());
    host.holdSends(false);
    // Once the send is released and the loop joined, exactly one send was made, and its log line
    // arrives later, hence QTRY.
    view->StopWorkers(); // joins the loop
    EXPECT_EQ(host.sends().size(), 1u);
    // The send under way went through as usual.
    QTRY_COMPARE(log()->count(), 1);
    EXPECT_EQ(start->text(), QStringLiteral("Send Continuously"));
}

TEST_F(TamborViewTest, AFailedSendEndsContinuousSending)
{
    // With the host failing from send 3, the loop must end by itself and reset the buttons;
    // exactly three sends are recorded.
    host.failFromSend = 3;
    QPushButton* start = button(QStringLiteral("sendContinuously"));
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_COMPARE(start->text(), QStringLiteral("Send Continuously"));
    EXPECT_TRUE(button(QStringLiteral("sendOnce"))->isEnabled());
    EXPECT_FALSE(view->SendingContinuously());
    EXPECT_EQ(host.sends().size(), 3u);
}

TEST_F(TamborViewTest, LogLinesRepliesStatusPacketsAndDisableLogging)
{
    // A 12-bit length is not among the radios; the typed "ABC" is logged as the two bytes "AB 0C".
    host.frameLength = 12; // left by a plug-in view
    click(QStringLiteral("hex"));
    hexWord()->setText(QStringLiteral("ABC"));
    click(QStringLiteral("sendOnce"));
    deliverReply(0xA5C3, 16);
    // Status packets, the firmware record (count 0) and a code above 144 (clamped).
    deliverStatus(5, 0, 0);
    const std::uint8_t record[5] = {0x80, 0xFA, 5, 4, 7};
    // A five-byte record passed with code 0 adds no log line, even when all zero.
    view->WindowProc(WM_SPI_DATA, 0, reinterpret_cast<LPARAM>(record));
    const std::uint8_t noVersionYet[5] = {}; // the record before any version reply
    view->WindowProc(WM_SPI_DATA, 0, reinterpret_cast<LPARAM>(noVersionYet));
    // The record changes no control either.
    EXPECT_EQ(child<QLabel>(QStringLiteral("adcValue"))->text(), QStringLiteral("0.00"));
    EXPECT_EQ(hexWord()->text(), QStringLiteral("ABC"));
    // Code 200 is clamped to 144 bits, or 18 bytes: seventeen "00 " then "01".
    deliverReply(0x1, 200);
    ASSERT_EQ(view->LogLines().size(), 3);
    EXPECT_EQ(view->LogLines()[0], QStringLiteral("0xAB 0C Sent"));
    EXPECT_EQ(view->LogLines()[1], QStringLiteral("0xA5 C3 Received"));
    EXPECT_EQ(view->LogLines()[2],
              QStringLiteral("0x") + QStringLiteral("00 ").repeated(17) + QStringLiteral("01 Received"));

    // While logging is disabled, neither the send nor the reply adds a line; enabling it again
    // lets the next reply through.
    click(QStringLiteral("disableLogging"));
    click(QStringLiteral("sendOnce"));
    deliverReply(0x12, 8);
    EXPECT_EQ(log()->count(), 3);
    click(QStringLiteral("disableLogging"));
    deliverReply(0x12, 8);
    EXPECT_EQ(log()->count(), 4);
    EXPECT_EQ(log()->line(3), QStringLiteral("0x12 Received"));

    // A burst of lines: the list catches up and shows the last one.
    for (int i = 0; i < 200; ++i)
        deliverReply(std::uint64_t(i), 8);
    EXPECT_EQ(log()->count(), 204);
    EXPECT_EQ(log()->line(203), QStringLiteral("0xC7 Received"));
    QScrollBar* scroll = log()->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    QTRY_COMPARE(scroll->value(), scroll->maximum());
    // The top row plus the rows that fit in the viewport, each a font height plus 2 pixels, equals
    // the count, so the last line sits at the bottom.
    EXPECT_EQ(log()->topRow() + log()->viewport()->height() / (log()->fontMetrics().height() + 2), 204);

    click(QStringLiteral("clearLog"));
    EXPECT_EQ(log()->count(), 0);
    QTRY_COMPARE(scroll->maximum(), 0);
}

TEST_F(TamborViewTest, LogLinesArePickedWithTheMouseAndTheKeys)
{
    for (int i = 0; i < 100; ++i)
        deliverReply(std::uint64_t(i), 8);
    GenericLogView* list = log();
    // A screen reader finds a list of lines named as the log's group.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::List);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("SPI Word Session Log"));
    // The list refreshes later; waiting until nothing is pending and the view is scrolled to the
    // end makes topRow stable before the click.
    QTRY_VERIFY(!list->RefreshPending()); // the list has caught up
    QTRY_COMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    const int rowHeight = list->fontMetrics().height() + 2;
    // The second line in sight.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, rowHeight + rowHeight / 2));
    EXPECT_EQ(list->currentRow(), list->topRow() + 1);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->topRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 99);
    // End selects the last of the 100 lines and scrolls so that the top row is the scroll bar's
    // maximum.
    EXPECT_EQ(list->topRow(), list->verticalScrollBar()->maximum());
    QTest::keyClick(list, Qt::Key_Down); // stays on the last line
    EXPECT_EQ(list->currentRow(), 99);
}

// Each button changes one output bit: pin 6 is 0x40 and pin 8 is 0x100. The recorded calls pair
// the new bit value with a mask of that single bit, so the other outputs are left alone.
TEST_F(TamborViewTest, OutputButtonsSetTheApplicationsOutputs)
{
    click(QStringLiteral("high6"));
    EXPECT_EQ(host.DigitalOutputs(), 0x40u);
    click(QStringLiteral("high8"));
    EXPECT_EQ(host.DigitalOutputs(), 0x140u);
    click(QStringLiteral("low6"));
    EXPECT_EQ(host.DigitalOutputs(), 0x100u);
    ASSERT_EQ(host.outputCalls.size(), 3u);
    EXPECT_EQ(host.outputCalls[1], std::make_pair(0x100u, 0x100u));
    EXPECT_EQ(host.outputCalls[2], std::make_pair(0u, 0x40u));

    // Renaming a pin in the document updates its label; pin 8, not renamed, keeps the text
    // "Control 3".
    doc.SetPinName(6, QStringLiteral("Enable"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("pinLabel6"))->text(), QStringLiteral("Enable"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("pinLabel8"))->text(), QStringLiteral("Control 3"));
}

TEST_F(TamborViewTest, AdcControlsReadingAndVoltage)
{
    QPushButton* read = button(QStringLiteral("readAdc"));
    // Hidden until the frame, on a version reply, shows them (it calls by name).
    EXPECT_FALSE(read->isVisibleTo(view.get()));
    // The frame calls these by name, so ShowAdcControls and ShowPortControls must stay invokable
    // with a bool argument.
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "ShowAdcControls", Q_ARG(bool, true)));
    ASSERT_TRUE(read->isVisibleTo(view.get()));
    EXPECT_TRUE(child<QComboBox>(QStringLiteral("adcChannel"))->isVisibleTo(view.get()));
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "ShowPortControls", Q_ARG(bool, true)));
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("spi0"))->isVisibleTo(view.get()));

    child<QComboBox>(QStringLiteral("adcChannel"))->setCurrentIndex(15);
    QTest::mouseClick(read, Qt::LeftButton);
    ASSERT_EQ(host.packets().size(), 1u);
    const auto expected = GenericAdc::requestPacket(15);
    // The written packet must match GenericAdc::requestPacket for channel 15, byte for byte, over
    // all 16 bytes.
    EXPECT_EQ(host.packets()[0], QByteArray(reinterpret_cast<const char*>(expected.data()), 16));

    QLabel* value = child<QLabel>(QStringLiteral("adcValue"));
    // Status code 1 with data bytes 0x80, 0x00 is shown as "1.65 V"; code 3 leaves the value
    // alone, and neither adds a log line.
    deliverStatus(1, 0x80, 0x00);
    EXPECT_EQ(value->text(), QStringLiteral("1.65 V"));
    deliverStatus(3, 0xFF, 0xFF); // another status packet
    EXPECT_EQ(value->text(), QStringLiteral("1.65 V"));
    EXPECT_EQ(log()->count(), 0);

    // A failed write is not reported, and with no reply the voltage stays.
    host.failPackets = true;
    QTest::mouseClick(read, Qt::LeftButton);
    EXPECT_EQ(host.packets().size(), 2u);
    EXPECT_TRUE(notifier.entries().empty());
    EXPECT_EQ(value->text(), QStringLiteral("1.65 V"));
}

TEST_F(TamborViewTest, ContinuousAdcFollowsTheChannelAndEnds)
{
    QPushButton* start = button(QStringLiteral("readAdcContinuously"));
    QComboBox* channel = child<QComboBox>(QStringLiteral("adcChannel"));
    channel->setCurrentIndex(2);
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(button(QStringLiteral("readAdc"))->isEnabled());
    ASSERT_TRUE(host.waitForPackets(1));
    // Byte 7 of each request carries the channel, and a change of channel during the loop appears
    // in the next packet.
    EXPECT_EQ(host.packets()[0][7], char(2));
    channel->setCurrentIndex(9);
    const std::size_t before = host.packets().size();
    ASSERT_TRUE(host.waitForPackets(before + 1));
    EXPECT_EQ(host.packets().back()[7], char(9));

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), QStringLiteral("Read ADC Continuously"));
    EXPECT_TRUE(button(QStringLiteral("readAdc"))->isEnabled());

    // A dongle of the old generation ends the loop by itself.
    QTest::mouseClick(start, Qt::LeftButton);
    // Switching the host to the old protocol after starting must end the loop without a click.
    host.newProtocol = false;
    QTRY_COMPARE(start->text(), QStringLiteral("Read ADC Continuously"));
    EXPECT_FALSE(view->ReadingAdcContinuously());

    // Destroyed while reading: the worker is joined with the view, nothing is written after.
    host.newProtocol = true;
    const std::size_t written = host.packets().size();
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(host.waitForPackets(written + 1));
    view.reset();
    const std::size_t total = host.packets().size();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.packets().size(), total);
}

TEST_F(TamborViewTest, QuickCommandsSaveSelectReplaceAndDelete)
{
    // No name.
    click(QStringLiteral("quickSave"));
    // Saving with an empty name only shows the notice and stores nothing.
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("Please type a quick command name.")});

    // New names are stored with the current length and listed without regard to case.
    clickLength(16);
    click(QStringLiteral("hex"));
    hexWord()->setText(QStringLiteral("A5C3"));
    auto* name = child<QLineEdit>(QStringLiteral("quickName"));
    // Names are saved in the order reset, Alpha, beta but listed as Alpha, beta, reset: sorted
    // without regard to case.
    for (const char* n : {"reset", "Alpha", "beta"}) {
        name->setText(QString::fromLatin1(n));
        click(QStringLiteral("quickSave"));
    }
    EXPECT_TRUE(doc.IsModified());
    BitVector stored;
    ASSERT_TRUE(doc.LookupQuickCommand(QStringLiteral("reset"), &stored));
    EXPECT_EQ(stored, bitsOf(0xA5C3, 16));
    ASSERT_EQ(quickList()->count(), 3);
    EXPECT_EQ(quickList()->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(quickList()->item(2)->text(), QStringLiteral("reset"));

    // Existing name: No keeps the old bits, Yes replaces them.
    hexWord()->setText(QStringLiteral("1"));
    name->setText(QStringLiteral("reset"));
    notifier.clear();
    // The queued answer is consumed by the replace question; No leaves both the stored bits and
    // the list unchanged.
    notifier.queueAnswer(NoticeResult::No);
    click(QStringLiteral("quickSave"));
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("This command already exists. Do you want to replace it?")});
    ASSERT_TRUE(doc.LookupQuickCommand(QStringLiteral("reset"), &stored));
    EXPECT_EQ(stored, bitsOf(0xA5C3, 16));
    EXPECT_EQ(quickList()->count(), 3);
    notifier.queueAnswer(NoticeResult::Yes);
    click(QStringLiteral("quickSave"));
    ASSERT_TRUE(doc.LookupQuickCommand(QStringLiteral("reset"), &stored));
    EXPECT_EQ(stored, bitsOf(0x1, 16));

    // Selecting a 16-bit command in binary entry at 8 bits writes all sixteen buttons.
    doc.SetQuickCommand(QStringLiteral("Alpha"), bitsOf(0xF00F, 16));
    click(QStringLiteral("binary"));
    clickLength(8);
    clickQuickCommand(0);
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));
    // All sixteen buttons take 0xF00F although only eight are visible, and the send uses just the
    // low eight, 0x0F.
    EXPECT_EQ(bitTexts(16), QStringLiteral("1111000000001111"));
    EXPECT_EQ(visibleBits(), 8);
    click(QStringLiteral("sendOnce"));
    EXPECT_EQ(host.sends().back().bits, bitsOf(0x0F, 8));
    // In hexadecimal entry the field takes the stored value.
    click(QStringLiteral("hex"));
    // Row 1 is "beta", still holding 0xA5C3, and row 0 is "Alpha", now 0xF00F; in hex mode the
    // field takes each stored value.
    clickQuickCommand(1);
    EXPECT_EQ(hexWord()->text(), QStringLiteral("A5C3"));
    clickQuickCommand(0);
    EXPECT_EQ(hexWord()->text(), QStringLiteral("F00F"));
}

TEST_F(TamborViewTest, DeleteSelectsTheNeighbourWithoutLoadingIt)
{
    // Delete with nothing selected only shows the notice.
    click(QStringLiteral("quickDelete"));
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("Please select a quick command to delete.")});

    doc.SetQuickCommand(QStringLiteral("a"), bitsOf(0x01, 8));
    doc.SetQuickCommand(QStringLiteral("b"), bitsOf(0x02, 8));
    doc.SetQuickCommand(QStringLiteral("c"), bitsOf(0x04, 8));
    // Quick commands set straight on the document reach the list only when OnNewDocument refills
    // it.
    doc.OnNewDocument(); // the list is refilled on a new document
    ASSERT_EQ(quickList()->count(), 3);

    clickQuickCommand(0);
    EXPECT_EQ(bitTexts(8), QStringLiteral("00000001"));
    // After deleting "a", its neighbour "b" is selected but not loaded, so the buttons still show
    // 0x01.
    click(QStringLiteral("quickDelete"));
    EXPECT_FALSE(doc.HasQuickCommand(QStringLiteral("a")));
    ASSERT_EQ(quickList()->count(), 2);
    ASSERT_EQ(quickList()->selectedItems().size(), 1);
    EXPECT_EQ(quickList()->selectedItems()[0]->text(), QStringLiteral("b"));
    EXPECT_EQ(bitTexts(8), QStringLiteral("00000001")); // "b" was not loaded
    EXPECT_TRUE(doc.IsModified());

    // Row 1 is now "c"; clicking it loads 0x04, and deleting it selects "b" without loading it.
    clickQuickCommand(1);
    click(QStringLiteral("quickDelete"));
    ASSERT_EQ(quickList()->selectedItems().size(), 1);
    EXPECT_EQ(quickList()->selectedItems()[0]->text(), QStringLiteral("b"));
    EXPECT_EQ(bitTexts(8), QStringLiteral("00000100")); // "c" was loaded by its click only
    click(QStringLiteral("quickDelete"));
    EXPECT_EQ(quickList()->count(), 0);
    EXPECT_TRUE(quickList()->selectedItems().isEmpty());
    EXPECT_TRUE(doc.GetQuickCommandNames().isEmpty());
}

TEST_F(TamborViewTest, SaveLogWritesCrLfLinesAndReportsFailure)
{
    click(QStringLiteral("sendOnce"));
    deliverReply(0x5A, 8);
    ASSERT_EQ(log()->count(), 2);

    // The queued name has no extension; the file is expected at that name plus ".txt".
    const QString base = QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("session"));
    notifier.queueFileName(base);
    click(QStringLiteral("saveLog"));
    ASSERT_FALSE(notifier.entries().empty());
    // Offered in the home folder, where File > Save starts, not in the current folder.
    EXPECT_EQ(notifier.entries()[0].caption, QDir::home().filePath(QStringLiteral("TamborLog.txt")));
    QFile file(base + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines are written with CRLF, in log order.
    EXPECT_EQ(file.readAll(), QByteArray("0x00 Sent\r\n0x5A Received\r\n"));

    // Cancel: nothing; an unwritable place: the message.
    notifier.clear();
    // No file name is queued, so the dialog acts as cancelled: nothing is written and no message
    // appears.
    click(QStringLiteral("saveLog"));
    EXPECT_TRUE(notifier.texts().isEmpty());
    // A path under folders that do not exist cannot be opened, which must produce the one failure
    // message.
    notifier.queueFileName(QDir(TestEnvironment::dataHome()).filePath(QStringLiteral("missing/dir/log.txt")));
    click(QStringLiteral("saveLog"));
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("Unable to open log file\n")});
}
