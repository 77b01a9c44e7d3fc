/*
 * Tests WaitInput's value parsing and unit lookup, then CWaitDialog, which edits a wait value and
 * its units. The dialog takes its starting values from the public members m_waitValue and
 * m_unitsText, and it writes m_waitValue, m_units and m_unitsText only when accept() finds the
 * input valid. Refused input is reported through a notifier: the fixture installs a
 * RecordingNotifier through a ScopedNotifier so each message can be counted and compared. Typing
 * is simulated with QTest key clicks after the old text is selected.
 */
#include "CWaitDialog.h"
#include "RecordingNotifier.h"
#include "WaitInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Integers from 1 to 10000 are accepted, with spaces around them allowed. Digits out of range,
// including a 23-digit number too large for 64 bits, get the range message; signs, letters, unit
// suffixes and empty text get the not-a-number message.
TEST(WaitInput, ValuesAndUnits)
{
    struct Row
    {
        const char* text;
        std::optional<std::uint32_t> value;
        QString error;
    } rows[] = {
        {"1", 1u, {}},
        {"10000", 10000u, {}},
        {" 42 ", 42u, {}},
        {"0", std::nullopt, WaitInput::rangeMessage()},
        {"10001", std::nullopt, WaitInput::rangeMessage()},
        {"99999999999999999999999", std::nullopt, WaitInput::rangeMessage()},
        {"abc", std::nullopt, WaitInput::notANumberMessage()},
        {"5s", std::nullopt, WaitInput::notANumberMessage()},
        {"-5", std::nullopt, WaitInput::notANumberMessage()},
        {"", std::nullopt, WaitInput::notANumberMessage()},
    };
    // error starts empty for each row, so an empty r.error checks that a successful parse writes
    // no message.
    for (const Row& r : rows) {
        QString error;
        EXPECT_EQ(WaitInput::parseValue(QString::fromLatin1(r.text), &error), r.value) << r.text;
        EXPECT_EQ(error, r.error) << r.text;
    }
    EXPECT_EQ(WaitInput::rangeMessage(), QStringLiteral("Please enter an integer between 1 and 10000."));

    // The rows match units as prefixes of ms, s, min and hrs at indices 0 to 3, ignoring case:
    // "mi" and "MIN" find min, a lone "m" finds ms as the first in order, and "sec", "x" or empty
    // text give -1.
    struct Unit
    {
        const char* text;
        int index;
    } units[] = {{"ms", 0}, {"s", 1}, {"min", 2}, {"mi", 2}, {"MIN", 2}, {"m", 0},
                 {"h", 3},  {"hrs", 3}, {"sec", -1}, {"x", -1}, {"", -1}};
    for (const Unit& u : units)
        EXPECT_EQ(WaitInput::findUnit(QString::fromLatin1(u.text)), u.index) << u.text;
    // An out-of-range index falls back to ms.
    EXPECT_EQ(WaitInput::unitForIndex(-1), QStringLiteral("ms"));
    EXPECT_EQ(WaitInput::unitForIndex(3), QStringLiteral("hrs"));
}

namespace {
struct WaitDialogFixture : ::testing::Test
{
    // Declared before scope, so the notifier outlives the ScopedNotifier that points at it.
    RecordingNotifier notifier;
    ScopedNotifier scope{&notifier};
    CWaitDialog dialog;

    // Sets the inputs as a caller would, then shows the dialog; the checks that follow find them
    // loaded into the controls.
    void open(std::uint32_t value, const QString& unitsText)
    {
        dialog.m_waitValue = value;
        dialog.m_unitsText = unitsText;
        dialog.show();
    }
    // Selecting first makes the typed text replace the old value instead of being added to it.
    void typeValue(const char* text)
    {
        dialog.valueEdit()->selectAll();
        QTest::keyClicks(dialog.valueEdit(), text);
    }
    void typeUnit(const char* text)
    {
        dialog.unitsCombo()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.unitsCombo()->lineEdit(), text);
    }
};
} // namespace

// The value starts selected and focused, so typing overtypes it, and "s" picks index 1 of the four
// units.
TEST_F(WaitDialogFixture, OpensWithTheDefaultsReadyToOvertype)
{
    open(7, QStringLiteral("s"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wait Command"));
    EXPECT_EQ(dialog.unitsCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.unitsCombo()->count(), 4);
    EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.valueEdit()->selectedText(), QStringLiteral("7"));
    EXPECT_EQ(dialog.focusWidget(), dialog.valueEdit());
}

// Each row uses a fresh dialog. Typing "min" in the combo's edit counts the same as picking it,
// and the prefix "mi" is stored as the full name "min" in both m_units and m_unitsText.
TEST_F(WaitDialogFixture, AcceptsPickedAndTypedUnitsAlike)
{
    struct Row
    {
        const char* value;
        const char* typedUnit; // nullptr: pick from the list
        int pick;
        std::uint32_t waitValue;
        const char* units;
    } rows[] = {
        {"5", nullptr, 2, 5, "min"},
        {"5", "min", -1, 5, "min"}, // typed, not picked: still minutes
        {"10000", "hrs", -1, 10000, "hrs"},
        {"1", "ms", -1, 1, "ms"},
        {"3", "mi", -1, 3, "min"},
    };
    for (const Row& r : rows) {
        CWaitDialog d;
        d.m_unitsText = QStringLiteral("s");
        d.show();
        d.valueEdit()->selectAll();
        QTest::keyClicks(d.valueEdit(), r.value);
        if (r.typedUnit) {
            d.unitsCombo()->lineEdit()->selectAll();
            QTest::keyClicks(d.unitsCombo()->lineEdit(), r.typedUnit);
        } else {
            d.unitsCombo()->setCurrentIndex(r.pick);
        }
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted) << r.value << " " << (r.typedUnit ? r.typedUnit : "pick");
        EXPECT_EQ(d.m_waitValue, r.waitValue);
        EXPECT_EQ(d.m_units, QString::fromLatin1(r.units));
        EXPECT_EQ(d.m_unitsText, QString::fromLatin1(r.units));
    }
    // No valid row may raise a message.
    EXPECT_EQ(notifier.count(), 0);
}

// One dialog takes each bad row in turn. After each accept it must still be open, with exactly one
// message, and with m_waitValue 9 and m_unitsText "min" left as they were.
TEST_F(WaitDialogFixture, RefusesBadValuesAndUnknownUnitsAndStaysOpen)
{
    struct Row
    {
        const char* value;
        const char* unit;
        QString message;
    } rows[] = {
        {"0", "s", WaitInput::rangeMessage()},
        {"10001", "s", WaitInput::rangeMessage()},
        {"abc", "s", WaitInput::notANumberMessage()},
        {"5", "sec", WaitInput::unknownUnitMessage()},
        {"5", "", WaitInput::unknownUnitMessage()},
    };
    open(9, QStringLiteral("min"));
    for (const Row& r : rows) {
        // Cleared for each row so the check sees only this row's message.
        notifier.clear();
        typeValue(r.value);
        typeUnit(r.unit);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << r.value << " " << r.unit;
        ASSERT_EQ(notifier.texts(), QStringList{r.message}) << r.value << " " << r.unit;
        // The caller's values are untouched.
        EXPECT_EQ(dialog.m_waitValue, 9u);
        EXPECT_EQ(dialog.m_unitsText, QStringLiteral("min"));
    }
}

// exec() loads 3 and "hrs" (index 3) into the controls. The queued lambda runs once the dialog's
// event loop has started: it types 250 over the selected value, picks ms and presses Return.
TEST_F(WaitDialogFixture, ExecLoadsDefaultsAndReturnsTheChoice)
{
    dialog.m_waitValue = 3;
    dialog.m_unitsText = QStringLiteral("hrs");
    QString shownValue;
    int shownUnit = -1;
    QTimer::singleShot(0, &dialog, [&] {
        shownValue = dialog.valueEdit()->text();
        shownUnit = dialog.unitsCombo()->currentIndex();
        QTest::keyClicks(dialog.valueEdit(), "250"); // overtypes the selected value
        dialog.unitsCombo()->setCurrentIndex(0);
        // Return ends exec() with Accepted, which the assertion below checks.
        QTest::keyClick(dialog.valueEdit(), Qt::Key_Return);
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(shownValue, QStringLiteral("3"));
    EXPECT_EQ(shownUnit, 3);
    EXPECT_EQ(dialog.m_waitValue, 250u);
    EXPECT_EQ(dialog.m_units, QStringLiteral("ms"));
}
