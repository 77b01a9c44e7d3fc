// The session log list both generic views share: what a user can reach, pick, copy and find.
#include "GenericLogView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {
std::unique_ptr<GenericLogView> shownLog(const QStringList& lines, int width = 160)
{
    auto log = std::make_unique<GenericLogView>();
    log->resize(width, 200);
    log->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(log.get()));
    for (const QString& line : lines)
        log->appendLine(line);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log->RefreshPending(); }, 10000));
    return log;
}
} // namespace

// The sideways range covers the widest line as drawn, whichever line has the most bytes, and a
// line of 80,000 bytes is shown whole.
TEST(GenericLogViewTest, TheWidestLineIsInReachSideways)
{
    const QString wide = QStringLiteral("\u20AC").repeated(20000) + QStringLiteral("\u00E9").repeated(10000);
    const QStringList cases[] = {
        {QStringLiteral("set all inputs to tristate mode now"), QStringLiteral("MAX_VBAT_WARNING_THRESHOLD_HIGH")},
        {QString(48, QLatin1Char('i')), QString(43, QLatin1Char('W'))},
        {QStringLiteral("Reset"), wide, QStringLiteral("0xA5 Sent")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.first().toStdString());
        const auto log = shownLog(lines);
        const QFontMetrics metrics = log->fontMetrics();
        int widest = 0;
        for (int row = 0; row < lines.size(); ++row) {
            ASSERT_EQ(log->line(row), lines[row]) << row;
            widest = std::max(widest, metrics.horizontalAdvance(lines[row]));
        }
        const QScrollBar* across = log->horizontalScrollBar();
        EXPECT_GE(across->maximum() + log->viewport()->width(), widest);
        // Lines added later that are no wider leave the range as it is.
        const int range = across->maximum();
        log->appendLine(QStringLiteral("ii"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log->RefreshPending(); }, 10000));
        EXPECT_EQ(across->maximum(), range);
    }
}

// Picked lines are copied with Ctrl+C, one a line in the log's order; typing a letter goes to
// the next line that starts with it; a screen reader finds every line as a cell of its own.
TEST(GenericLogViewTest, PickedLinesAreCopiedFoundByTheirFirstLetterAndRead)
{
    const QStringList lines = {"Reset", "* Wait 1 ms", "0xA5 Sent", "Status", "0x3C Sent", "reset"};
    const auto log = shownLog(lines, 300);
    log->setFocus();
    const int rowHeight = log->fontMetrics().height() + 2;
    const auto rowPoint = [&](int row) { return QPoint(10, row * rowHeight + rowHeight / 2); };
    QClipboard* clipboard = QApplication::clipboard();

    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, rowPoint(2));
    QTest::keySequence(log.get(), QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("0xA5 Sent"));
    // Picked upwards with Shift, then one more with Ctrl: copied first to last.
    QTest::keyClick(log.get(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(4));
    QTest::keySequence(log.get(), QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("* Wait 1 ms\n0xA5 Sent\n0x3C Sent"));

    // Each letter a search of its own: keys a moment apart do not make a word.
    const int interval = QGuiApplication::styleHints()->keyboardInputInterval();
    QGuiApplication::styleHints()->setKeyboardInputInterval(0);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, rowPoint(0));
    const std::pair<char, int> typed[] = {{'s', 3}, {'r', 5}, {'r', 0}, {'*', 1}, {'0', 2}, {'0', 4}, {'x', 4}};
    for (auto [key, row] : typed) {
        QTest::qWait(2);
        QTest::keyClick(log.get(), key);
        EXPECT_EQ(log->currentRow(), row) << key;
    }
    QGuiApplication::styleHints()->setKeyboardInputInterval(interval);

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(log.get());
    ASSERT_NE(reader, nullptr);
    QAccessibleTableInterface* table = reader->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), lines.size());
    for (int row = 0; row < lines.size(); ++row) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->text(QAccessible::Name), lines[row]) << row;
    }
}
