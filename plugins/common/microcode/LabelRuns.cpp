/*
 * Expands the run notation of a register's bit labels into sixteen labels, one per bit. Expand
 * splits the notation at semicolons, matches each run with runPattern, checks its bit range, and
 * replaces any {a..b} count in the label with each bit's own number. Slashes become CR LF. Any
 * error sets the reason and leaves no labels, and a final pass requires every bit to have been
 * named.
 */
#include "LabelRuns.h"

#include <QRegularExpression>
#include <array>

namespace microcode {

namespace {
// "a" or "a-b", then the label.
const QRegularExpression& runPattern()
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?:-(\\d+))?\\s+(.+)$"));
    return re;
}
// "{a..b}" inside a label.
const QRegularExpression& countPattern()
{
    static const QRegularExpression re(QStringLiteral("\\{(\\d+)\\.\\.(\\d+)\\}"));
    return re;
}

QString withLineBreaks(QString label)
{
    label.replace(QLatin1Char('/'), QStringLiteral("\r\n"));
    return label;
}
} // namespace

LabelRuns::Result LabelRuns::Expand(QStringView notation)
{
    Result result;
    std::array<QString, kBits> labels;
    std::array<bool, kBits> named{};
    // labels is filled only at the very end, so every failure returns just the error.
    const auto fail = [&](const QString& why) {
        result.error = why;
        result.labels.clear();
        return result;
    };

    // An empty run, such as the one after a trailing ";", is refused rather than skipped.
    for (QStringView part : notation.split(u';')) {
        const QString run = part.trimmed().toString();
        if (run.isEmpty())
            return fail(QStringLiteral("empty run"));
        const QRegularExpressionMatch m = runPattern().match(run);
        if (!m.hasMatch())
            return fail(QStringLiteral("not a run of bits: \"%1\"").arg(run));
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        // Refuses a reversed run such as "5-3", or one reaching bit 16 or beyond.
        if (first > last || last >= kBits)
            return fail(QStringLiteral("bits out of range: \"%1\"").arg(run));
        const QString label = m.captured(3).trimmed();

        const QRegularExpressionMatch count = countPattern().match(label);
        if (count.hasMatch()) {
            const int from = count.captured(1).toInt();
            const int to = count.captured(2).toInt();
            // The count must span as many numbers as the run has bits: "0-7 Bit {0..7}" fits,
            // while "0-7 Bit {1..4}" does not.
            if (to - from != last - first)
                return fail(QStringLiteral("count does not fit the run: \"%1\"").arg(run));
        }
        for (int bit = first; bit <= last; ++bit) {
            // Overlapping runs are refused at the first bit they share.
            if (named[std::size_t(bit)])
                return fail(QStringLiteral("bit %1 named twice").arg(bit));
            named[std::size_t(bit)] = true;
            QString text = label;
            if (count.hasMatch()) {
                // Example: the run 8-15 with {0..7} gives bit 10 the number 0 + (10 - 8) = 2.
                const int number = count.captured(1).toInt() + (bit - first);
                text.replace(count.capturedStart(), count.capturedLength(), QString::number(number));
            }
            labels[std::size_t(bit)] = withLineBreaks(text);
        }
    }
    // Gaps between runs are caught only here, after every run has been parsed.
    for (int bit = 0; bit < kBits; ++bit) {
        if (!named[std::size_t(bit)])
            return fail(QStringLiteral("bit %1 has no label").arg(bit));
    }
    for (const QString& l : labels)
        result.labels << l;
    return result;
}

} // namespace microcode
