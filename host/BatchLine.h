#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

// The text of one batch line and what it asks for. A line that starts with "*" is a star
// line (pause, wait, set an output); every other line names a quick command of the document.
struct BatchStep
{
    enum class Kind { QuickCommand, Pause, Wait, Set, Ignored };
    enum class WaitStatus { Ok, BadUnits, BadValue };

    Kind kind = Kind::Ignored;
    QString name; // QuickCommand: the whole line, the key into the quick-command map

    WaitStatus waitStatus = WaitStatus::Ok; // Wait
    std::int64_t waitMs = 0;                // Wait, when waitStatus is Ok

    int level = -1;  // Set: 1 high, 0 low, -1 an unknown level word (nothing changes)
    int output = -1; // Set: 0..8, -1 when the line names no output
};

// The pieces of a wait line's conversion, kept apart so the wait dialog's texts and the
// runner agree on the four units.
struct BatchWait
{
    BatchStep::WaitStatus status = BatchStep::WaitStatus::Ok;
    std::int64_t ms = 0;
};

namespace BatchLine {

// The four units of a wait, in the order the wait dialog lists them.
const QStringList& waitUnits();
// Factor of a unit ("ms" 1, "s" 1000, "min" 60000, "hrs" 3600000); nullopt for any other
// text (compared exactly).
std::optional<std::int64_t> unitFactor(QStringView units);

// value: a decimal number, fractions allowed, its leading numeric part counts ("5x" is 5).
// Units are checked first. Negative, non-numeric, non-finite or absurdly large values are
// refused: a hand-edited file must not turn into a wait of weeks or an undefined conversion.
BatchWait waitMilliseconds(QStringView value, QStringView units);

BatchStep parse(const QString& line);

// Texts the batch view puts into its list.
// "* Set HI: 3  (Data 3)", or "* Set HI: 3" when there is no pin name (no document).
QString setLine(int output, bool high, const std::optional<QString>& pinName);
QString pauseLine();                                       // "* Pause"
QString waitLine(std::uint32_t value, const QString& units); // "* Wait 5 s"

// A word log entry: "0x", the bits from the last element down in groups of eight ("%02X "),
// a last short group holding those bits alone, then the suffix ("Sent", "Received").
QString formatWordLogLine(int count, const std::uint8_t* bits, const QString& suffix);

// The largest wait accepted (2^53 ms, exact as a double): far beyond any wait the dialog
// makes (at most 10000 hrs), well inside 64-bit milliseconds.
constexpr std::int64_t kMaxWaitMs = std::int64_t(1) << 53;

} // namespace BatchLine

// Editing the list "Commands To Send" as plain data: the list and its selected row (-1 for
// none). Each operation returns false when it changed nothing.
namespace BatchListOps {
// Deletes the selected line and selects the one before it (the new first line when the first
// was deleted; none when the list is now empty).
bool remove(QStringList& lines, int& selected);
bool moveUp(QStringList& lines, int& selected);
bool moveDown(QStringList& lines, int& selected);
} // namespace BatchListOps
