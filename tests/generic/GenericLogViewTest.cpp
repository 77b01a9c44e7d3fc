// The session log list both generic views share: what a user can reach, pick, copy and find.
#include "GenericLogView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {
bool caughtUp(GenericLogView& log)
{
    return QTest::qWaitFor([&] { return !log.RefreshPending(); }, 10000);
}

std::unique_ptr<GenericLogView> shownLog(const QStringList& lines, int width = 160, const QFont& font = {})
{
    auto log = std::make_unique<GenericLogView>();
    log->setFont(font);
    log->resize(width, 200);
    log->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(log.get()));
    for (const QString& line : lines)
        log->appendLine(line);
    EXPECT_TRUE(caughtUp(*log));
    // Scroll bars shown by that catching up take their room.
    QCoreApplication::processEvents();
    return log;
}

// Types `text` a letter at a time, as a keyboard of any layout sends it.
void type(QWidget* widget, const QString& text)
{
    for (QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::NoModifier);
}

int rowHeight(const GenericLogView& log)
{
    return log.fontMetrics().height() + 2;
}

QPoint rowPoint(const GenericLogView& log, int row)
{
    return {10, (row - log.topRow()) * rowHeight(log) + rowHeight(log) / 2};
}

// The lines with the given numbers, one a line, as Ctrl+C copies them.
QString linesOf(const QStringList& lines, std::initializer_list<int> rows)
{
    QStringList picked;
    for (int row : rows)
        picked << lines[row];
    return picked.join(QLatin1Char('\n'));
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
        ASSERT_TRUE(caughtUp(*log));
        EXPECT_EQ(across->maximum(), range);
    }
}

// Lines far wider than any table column may be (1,048,575 pixels): scrolled all the way, the
// line's last letters are drawn at the right edge of the list, in a large font too.
TEST(GenericLogViewTest, ALineOfAnyWidthIsDrawnToItsEnd)
{
    QFont large;
    large.setPointSize(16);
    const QString greek = QStringLiteral("\u03B1\u03B2\u03B3\u03C9").repeated(50000);
    const QString doubleU(200000, QLatin1Char('W'));
    struct Case
    {
        const char* name;
        QStringList lines;
        QFont font;
    };
    const Case cases[] = {
        {"200,000 Greek letters", {QStringLiteral("Reset"), greek}, {}},
        {"200,000 W", {QStringLiteral("Reset"), doubleU}, {}},
        {"100,000 M at 16 pt", {QString(100000, QLatin1Char('M'))}, large},
        {"both, the narrower in bytes last", {greek, doubleU}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto log = shownLog(c.lines, 300, c.font);
        const QFontMetricsF metrics(log->font());
        double widest = 0;
        for (const QString& line : c.lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        ASSERT_GT(widest, 1048575.0);
        QScrollBar* across = log->horizontalScrollBar();
        EXPECT_GE(across->maximum() + log->viewport()->width(), widest);
        EXPECT_LE(across->maximum() + log->viewport()->width(), widest + 20) << "no room beyond the end";

        // At the end of the range the last letters of the widest line are drawn, ending near the
        // right edge; nothing is drawn past its end.
        across->setValue(across->maximum());
        const QImage shot = log->viewport()->grab().toImage();
        const QRgb background = log->viewport()->palette().color(QPalette::Base).rgb();
        int rightmostInk = -1;
        for (int row = 0; row < c.lines.size(); ++row)
            for (int y = row * rowHeight(*log); y < (row + 1) * rowHeight(*log); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) != background)
                        rightmostInk = std::max(rightmostInk, x);
        const int letter = metrics.horizontalAdvance(c.lines.last().back()) + 1;
        EXPECT_GT(rightmostInk, shot.width() - 2 * letter) << "the end of the line is not in sight";
        EXPECT_LT(rightmostInk, shot.width());
    }
}

// Shown after a long run while it was hidden, the list takes in every line without measuring
// or laying out more than the lines it draws and the longest one: lines that widen one after
// the other are the worst case of measuring as lines come.
TEST(GenericLogViewTest, ShownAfterAHiddenRunItMeasuresOnlyWhatItDraws)
{
    GenericLogView log;
    log.resize(200, 200);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    log.hide();
    constexpr int kLines = 5000;
    for (int i = 1; i <= kLines; ++i)
        log.appendLine(QString(i % 500 + 1, QLatin1Char('x')) + QString::number(i));
    EXPECT_FALSE(log.RefreshPending()) << "a hidden list does not catch up";
    const long before = log.linesMeasured();
    log.show();
    ASSERT_TRUE(caughtUp(log));
    EXPECT_LE(log.linesMeasured() - before, log.rowsInSight() + 2);
    EXPECT_EQ(log.topRow() + log.rowsInSight(), kLines) << "shown at its last line";
    // The longest line is in reach, though not drawn.
    int widest = 0;
    for (int row = 0; row < kLines; ++row)
        widest = std::max(widest, log.fontMetrics().horizontalAdvance(log.line(row)));
    EXPECT_GE(log.horizontalScrollBar()->maximum() + log.viewport()->width(), widest);
}

// Up, Down, PageUp, PageDown, Home and End move the current line (Shift picks from the anchor,
// Ctrl leaves the picks, Ctrl+Space toggles a line); Left and Right scroll sideways a little;
// Ctrl+A picks every line.
TEST(GenericLogViewTest, KeysMoveScrollAndPickAsInAList)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line %1").arg(i, 2, 10, QLatin1Char('0'));
    lines[7] = QString(300, QLatin1Char('w'));
    const auto log = shownLog(lines);
    log->setFocus();
    EXPECT_EQ(log->topRow() + log->rowsInSight(), lines.size()) << "shown at its last line";
    QTest::keyClick(log.get(), Qt::Key_Home);
    const int page = log->rowsInSight();
    ASSERT_GT(page, 2);
    const int last = int(lines.size()) - 1;

    QScrollBar* across = log->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 4 * across->singleStep());
    QTest::keyClick(log.get(), Qt::Key_Right);
    QTest::keyClick(log.get(), Qt::Key_Right);
    QTest::keyClick(log.get(), Qt::Key_Right);
    EXPECT_EQ(across->value(), 3 * across->singleStep());
    QTest::keyClick(log.get(), Qt::Key_Left);
    EXPECT_EQ(across->value(), 2 * across->singleStep());
    EXPECT_GT(across->singleStep(), 0);
    EXPECT_LE(across->singleStep(), log->fontMetrics().maxWidth()) << "a small step";
    EXPECT_EQ(log->currentRow(), 0) << "sideways keys leave the current line";

    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int current;
        QString picked; // what Ctrl+C copies then
    };
    const Step steps[] = {
        {Qt::Key_Down, {}, 1, linesOf(lines, {1})},
        {Qt::Key_Down, Qt::ShiftModifier, 2, linesOf(lines, {1, 2})},
        {Qt::Key_Down, Qt::ShiftModifier, 3, linesOf(lines, {1, 2, 3})},
        {Qt::Key_Up, Qt::ShiftModifier, 2, linesOf(lines, {1, 2})},
        {Qt::Key_Down, Qt::ControlModifier, 3, linesOf(lines, {1, 2})},
        {Qt::Key_Down, Qt::ControlModifier, 4, linesOf(lines, {1, 2})},
        {Qt::Key_Space, Qt::ControlModifier, 4, linesOf(lines, {1, 2, 4})},
        {Qt::Key_Space, Qt::ControlModifier, 4, linesOf(lines, {1, 2})},
        {Qt::Key_PageDown, {}, 4 + page, lines[4 + page]},
        {Qt::Key_PageUp, Qt::ShiftModifier, 4, lines.mid(4, page + 1).join(QLatin1Char('\n'))},
        {Qt::Key_End, {}, last, lines[last]},
        {Qt::Key_Down, {}, last, lines[last]},
        {Qt::Key_Home, Qt::ShiftModifier, 0, lines.join(QLatin1Char('\n'))},
        {Qt::Key_Home, {}, 0, lines[0]},
        {Qt::Key_Up, {}, 0, lines[0]},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, last, lines.join(QLatin1Char('\n'))},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        QTest::keyClick(log.get(), step.key, step.modifiers);
        EXPECT_EQ(log->currentRow(), step.current);
        EXPECT_GE(step.current, log->topRow()) << "the current line is in sight";
        EXPECT_LT(step.current, log->topRow() + page);
        EXPECT_EQ(log->pickedText(), step.picked);
    }
    // Ctrl+A picks all; a Ctrl+click then leaves one out.
    QTest::keyClick(log.get(), Qt::Key_Home);
    QTest::keySequence(log.get(), QKeySequence::SelectAll);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*log, 2));
    QTest::keySequence(log.get(), QKeySequence::Copy);
    QStringList allButOne = lines;
    allButOne.removeAt(2);
    EXPECT_EQ(QApplication::clipboard()->text(), allButOne.join(QLatin1Char('\n')));
}

// Picked lines are copied with Ctrl+C, one a line in the log's order; typing a letter goes to
// the next line that starts with it, letters typed quickly to the next line that starts with
// them all.
TEST(GenericLogViewTest, PickedLinesAreCopiedAndFoundByTheirFirstLetters)
{
    const QStringList lines = {"Reset", "* Wait 1 ms", "0xA5 Sent", "Status", "0x3C Sent", "reset", "\u00C9tat"};
    const auto log = shownLog(lines, 300);
    log->setFocus();
    QClipboard* clipboard = QApplication::clipboard();

    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, rowPoint(*log, 2));
    QTest::keySequence(log.get(), QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("0xA5 Sent"));
    // Picked upwards with Shift, then one more with Ctrl: copied first to last.
    QTest::keyClick(log.get(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*log, 4));
    QTest::keySequence(log.get(), QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("* Wait 1 ms\n0xA5 Sent\n0x3C Sent"));
    // Dragged over with the button held: the lines from where it went down.
    QTest::mousePress(log->viewport(), Qt::LeftButton, {}, rowPoint(*log, 3));
    QTest::mouseMove(log->viewport(), rowPoint(*log, 5));
    QTest::mouseRelease(log->viewport(), Qt::LeftButton, {}, rowPoint(*log, 5));
    EXPECT_EQ(log->pickedText(), linesOf(lines, {3, 4, 5}));

    // Keys a moment apart are each a search of their own; typed quickly, they make a word, and
    // the same letter again goes on to the next line that starts with it.
    const int interval = QGuiApplication::styleHints()->keyboardInputInterval();
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, rowPoint(*log, 0));
    struct Typed
    {
        QString keys;
        bool quickly;
        int row;
    };
    const Typed typed[] = {
        {"s", false, 3}, {"r", false, 5}, {"r", false, 0}, {"*", false, 1},  {"0", false, 2},  {"0", false, 4},
        {"x", false, 4}, {"\u00E9", false, 6}, {"r", false, 0}, {"0", false, 2}, {"x3", true, 4}, {"r", false, 5},
        {"r", true, 0},
    };
    for (const Typed& t : typed) {
        QGuiApplication::styleHints()->setKeyboardInputInterval(t.quickly ? 60000 : 0);
        if (!t.quickly)
            QTest::qWait(2);
        type(log.get(), t.keys);
        EXPECT_EQ(log->currentRow(), t.row) << t.keys.toStdString();
        EXPECT_EQ(log->pickedText(), lines[t.row]);
    }
    QGuiApplication::styleHints()->setKeyboardInputInterval(interval);
}

// A screen reader finds a list named as the log whose items are its lines, each read as its
// text alone; items are made as the reader asks and let go when the lines are cleared.
TEST(GenericLogViewTest, AScreenReaderReadsAListOfLines)
{
    const QStringList lines = {"Reset", "0xA5 Sent", "0x5A Received"};
    const auto log = shownLog(lines, 300);
    log->setAccessibleName(QStringLiteral("SPI Word Session Log"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(log.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("SPI Word Session Log"));
    EXPECT_TRUE(list->state().multiSelectable);
    ASSERT_EQ(list->childCount(), lines.size());
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, rowPoint(*log, 1));
    for (int row = 0; row < lines.size(); ++row) {
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr) << row;
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), lines[row]) << row;
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), row);
        EXPECT_EQ(item->state().selected, row == 1) << row;
        EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item) << row;
    }
    const QAccessible::Id first = QAccessible::uniqueId(list->child(0));

    // A long log: any line is there to be read, and the items asked for out of sight are let go.
    for (int i = 0; i < 20000; ++i)
        log->appendLine(QStringLiteral("0x%1 Sent").arg(i, 4, 16, QLatin1Char('0')));
    ASSERT_TRUE(caughtUp(*log));
    ASSERT_EQ(list->childCount(), 20003);
    for (int row = 3; row < 20003; ++row)
        ASSERT_EQ(list->child(row)->text(QAccessible::Name), log->line(row)) << row;
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr);

    QAccessibleInterface* kept = list->child(20002);
    log->clear();
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_FALSE(kept->isValid());
}
