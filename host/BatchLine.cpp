/*
 * Turns batch list lines into steps and builds the texts of the lines the batch view adds. parse()
 * splits a star line into space-separated tokens and decides the step from the second token; waits
 * go through waitMilliseconds(), and outputs go through a bare digit or a "Data"/"Control" name.
 * BatchListOps edits a plain list together with its selected row, so the view can rebuild its
 * widget from the result.
 */
#include "BatchLine.h"

#include "GenericLog.h"

#include "NumberText.h"

#include <cmath>

namespace BatchLine {

const QStringList& waitUnits()
{
    static const QStringList units{QStringLiteral("ms"), QStringLiteral("s"), QStringLiteral("min"),
                                   QStringLiteral("hrs")};
    return units;
}

std::optional<std::int64_t> unitFactor(QStringView units)
{
    // Indexed in step with waitUnits(), so each factor belongs to the unit name at the same
    // position.
    static const std::int64_t factors[] = {1, 1000, 60000, 3600000};
    const QStringList& names = waitUnits();
    for (int i = 0; i < names.size(); ++i) {
        if (units == names[i])
            return factors[i];
    }
    return std::nullopt;
}

BatchWait waitMilliseconds(QStringView value, QStringView units)
{
    const std::optional<std::int64_t> factor = unitFactor(units);
    if (!factor)
        return {BatchStep::WaitStatus::BadUnits, 0};
    bool ok = false;
    const double number = NumberText::leadingDouble(value, &ok);
    // Example: "1.5" with "s" gives 1.5 * 1000 = 1500 ms, and "2" with "hrs" gives 7200000 ms.
    const double ms = number * double(*factor);
    // Also refuses NaN: every comparison with it is false.
    if (!ok || !(ms >= 0.0) || ms > double(kMaxWaitMs))
        return {BatchStep::WaitStatus::BadValue, 0};
    // The fraction of a millisecond is dropped: "0.7" with "ms" gives a wait of 0.
    return {BatchStep::WaitStatus::Ok, std::int64_t(std::trunc(ms))};
}

namespace {
// "0".."8" exactly; -1 otherwise ("08" names no output).
int outputDigit(const QString& token)
{
    if (token.size() == 1 && token[0] >= QLatin1Char('0') && token[0] <= QLatin1Char('8'))
        return token[0].unicode() - '0';
    return -1;
}

// Maps "Data 0..4" to outputs 0..4 and "Control 0..3" to 5..8. For example, "Control 2" gives 7,
// while "Data 5" or "Control 4" gives -1.
int namedOutput(const QString& kind, const QString& number)
{
    bool ok = false;
    const std::int64_t n = NumberText::leadingInt(number, &ok);
    if (!ok)
        return -1;
    if (kind == QLatin1String("Data"))
        return n >= 0 && n <= 4 ? int(n) : -1;
    if (kind == QLatin1String("Control"))
        return n >= 0 && n <= 3 ? int(5 + n) : -1;
    return -1;
}
} // namespace

BatchStep parse(const QString& line)
{
    BatchStep step;
    // Only a leading '*' makes a star line; any other text, an empty line included, is taken whole
    // as a quick-command name.
    if (!line.startsWith(QLatin1Char('*'))) {
        step.kind = BatchStep::Kind::QuickCommand;
        step.name = line;
        return step;
    }
    // Missing tokens read as empty texts: "* Wait 5" is a units error, "* Set HI:" changes
    // nothing but still sends the outputs.
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto token = [&tokens](int i) { return i < tokens.size() ? tokens[i] : QString(); };
    // Token 0 is the '*' itself. A line such as "*Pause", with no space after the star, has no
    // token 1 and stays Ignored, like any unknown command word.
    const QString command = token(1);
    if (command == QLatin1String("Pause")) {
        step.kind = BatchStep::Kind::Pause;
    } else if (command == QLatin1String("Wait")) {
        step.kind = BatchStep::Kind::Wait;
        const BatchWait wait = waitMilliseconds(token(2), token(3));
        step.waitStatus = wait.status;
        step.waitMs = wait.ms;
    } else if (command == QLatin1String("Set")) {
        step.kind = BatchStep::Kind::Set;
        const QString level = token(2);
        if (level == QLatin1String("HIGH:") || level == QLatin1String("HI:"))
            step.level = 1;
        else if (level == QLatin1String("LOW:") || level == QLatin1String("LO:"))
            step.level = 0;
        const QString which = token(3);
        // A bare digit comes first, as in the lines setLine writes: "* Set HI: 3  (Data 3)" gives
        // token 3 = "3". Otherwise "* Set LO: Control 1" gives 6 through namedOutput.
        step.output = outputDigit(which);
        if (step.output < 0)
            step.output = namedOutput(which, token(4));
    }
    return step;
}

QString setLine(int output, bool high, const std::optional<QString>& pinName)
{
    // Example: output 3, high, no pin name gives "* Set HI: 3".
    QString text = QStringLiteral("* Set %1: %2").arg(high ? QStringLiteral("HI") : QStringLiteral("LO")).arg(output);
    if (pinName)
        text += QStringLiteral("  (") + *pinName + QLatin1Char(')');
    return text;
}

QString pauseLine()
{
    return QStringLiteral("* Pause");
}

QString waitLine(std::uint32_t value, const QString& units)
{
    return QStringLiteral("* Wait %1 %2").arg(value).arg(units);
}

QString formatWordLogLine(int count, const std::uint8_t* bits, const QString& suffix)
{
    // The batch log writes words exactly as the generic view's log does.
    return GenericLog::formatLine(count, bits, suffix);
}

} // namespace BatchLine

namespace BatchListOps {

bool remove(QStringList& lines, int& selected)
{
    // Fails on no selection (-1) or on a row past the end, leaving both the list and the selection
    // unchanged.
    if (selected < 0 || selected >= lines.size())
        return false;
    lines.removeAt(selected);
    if (lines.isEmpty())
        selected = -1;
    else
        selected = selected > 0 ? selected - 1 : 0;
    return true;
}

bool moveUp(QStringList& lines, int& selected)
{
    // Row 0 cannot go up; the selection follows the moved line.
    if (selected <= 0 || selected >= lines.size())
        return false;
    lines.swapItemsAt(selected, selected - 1);
    --selected;
    return true;
}

bool moveDown(QStringList& lines, int& selected)
{
    // On an empty list the bound is -1, so every selection is refused; the last row cannot go
    // down.
    if (selected < 0 || selected >= lines.size() - 1)
        return false;
    lines.swapItemsAt(selected, selected + 1);
    ++selected;
    return true;
}

} // namespace BatchListOps
