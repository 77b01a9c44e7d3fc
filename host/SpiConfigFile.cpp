/*
 * Reads and writes the ".spi" text format, in which each line is split by splitLine into a key and
 * a value. read checks the header line, then folds each known key into a fresh SpiDocumentContent
 * and into a copy of the caller's settings. write emits the same keys back in a fixed order
 * through the local Writer. Quick commands and batches are kept in maps ordered by OrdinalLess, so
 * the written order and the batch numbers 1, 2, 3… follow that ordering. Clock codes and
 * quick-command bit strings are translated both ways by paired helpers.
 */
#include "SpiConfigFile.h"

#include "NumberText.h"
#include "TextFile.h"

#include <algorithm>

// Compares raw code units, so a name that is a prefix of another sorts first ("ab" before "abc")
// and upper-case letters, having smaller code units, sort before lower-case ones ("Zeta" before
// "alpha").
bool OrdinalLess::operator()(const QString& a, const QString& b) const
{
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size());
}

// The defaults of a new document are the part name "Generic", every device enable and every pin
// enable "0", pins named by defaultPinName, and empty assignments.
SpiDocumentContent::SpiDocumentContent() : partName(QStringLiteral("Generic"))
{
    deviceEnables.fill(QStringLiteral("0"));
    for (int i = 0; i < PinCount; ++i)
        pins[i] = PinRecord{QStringLiteral("0"), defaultPinName(i), QString()};
}

QString SpiDocumentContent::defaultPinName(int pin)
{
    // Pins 0 to 4 are data pins and pins 5 to 8 are control pins numbered again from 0, so pin 6
    // gives "Control 1".
    if (pin < 5)
        return QStringLiteral("Data %1").arg(pin);
    return QStringLiteral("Control %1").arg(pin - 5);
}

namespace {

// Any of these first-line keys is accepted on reading, while write always emits the last one.
const char* const kHeaderKeys[] = {
    "Tambor Configuration File",
    "Tambor Configuration File (Version 3.x.x)",
    "Tambor Configuration File (Version 6.x.x)",
};

// Index i belongs to deviceEnables[i] on reading and on writing alike.
const char* const kDeviceEnableKeys[SpiDocumentContent::DeviceEnableCount] = {
    "[EnableElvast]", "[EnableFennow]", "[EnableGarrant]", "[EnableDorrin]", "[EnableHexlow]",
};

// Key stems of the nine pins, in document order.
const char* const kPinStems[SpiDocumentContent::PinCount] = {
    "Data0", "Data1", "Data2", "Data3", "Data4", "Control0", "Control1", "Control2", "Control3",
};

// Clock code (index) -> "[SPIBaudRate]" value.
constexpr int kBaudValues[] = {0, 64, 128, 256, 12, 6, 2};

// These are the file's spellings of true and false; on reading, any text other than kTrue counts
// as false.
const QString kTrue = QStringLiteral("#TRUE#");
const QString kFalse = QStringLiteral("#FALSE#");

QString flag(bool on)
{
    return on ? kTrue : kFalse;
}

// A line feed inside a name or batch line would split the entry in two on reading. (A lone
// CR is read back as it was: only the one before the line feed is taken off.)
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Accumulates the whole file as one QString and ends every line with CR LF. quoted wraps the value
// in double quotes and bare leaves it as is. bytes encodes the text as UTF-8 once, at the end.
class Writer
{
public:
    void quoted(const char* key, const QString& value)
    {
        m_text += QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\",\"") + oneLine(value) +
                  QStringLiteral("\"\r\n");
    }
    // Keys built at run time, such as the pin keys, go through Latin-1; this is enough because the
    // stems and suffixes used here are ASCII.
    void quoted(const QString& key, const QString& value) { quoted(key.toLatin1().constData(), value); }
    void bare(const char* key, const QString& value)
    {
        m_text += QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\",") + oneLine(value) +
                  QStringLiteral("\r\n");
    }
    void bare(const QString& key, const QString& value) { bare(key.toLatin1().constData(), value); }
    void raw(const QString& line) { m_text += line + QStringLiteral("\r\n"); }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

// Reads the number at the start of a "[BatchItem]" value and returns the rest after the
// number and one separator. Cuts only what was really read, so odd lines cannot cut into the
// name or past the end.
QString cutBatchNumber(QStringView value, long long* k)
{
    // The number itself comes from NumberText::leadingInt, and the index i only walks past the
    // same blanks, sign and digits, so the cut matches what was parsed. For "12 Reset chip", i
    // ends at 2 after the digits, one more step drops the space, and "Reset chip" is returned.
    qsizetype i = 0;
    while (i < value.size() && (value[i] == u' ' || value[i] == u'\t'))
        ++i;
    *k = NumberText::leadingInt(value);
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-'))
        ++i;
    while (i < value.size() && value[i] >= u'0' && value[i] <= u'9')
        ++i;
    // When the digits run to the end, there is no separator to skip and the returned rest is
    // empty.
    if (i < value.size())
        ++i; // the separator
    return value.mid(i).toString();
}

// The file stores "positive" as a flag while the settings store polarity 0 for it, so kTrue gives
// 0 and any other text gives 1.
std::uint32_t polarityFromFlag(const QString& value)
{
    return value == kTrue ? 0u : 1u;
}

} // namespace

bool SpiConfigFile::isValidWordLength(long long bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32 || bits == 40;
}

SpiConfigFile::Line SpiConfigFile::splitLine(QStringView line)
{
    // Runs of commas count as one separator; leading and trailing commas give nothing.
    QStringList pieces;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last piece is closed like the others. For
    // "\"[SPIType]\",2" the pieces are "\"[SPIType]\"" and "2", which give key "[SPIType]" and
    // value "2".
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == u',') {
            if (i > start)
                pieces.append(line.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    Line result;
    if (pieces.isEmpty())
        return result;
    const QString key = pieces.takeFirst();
    // The key loses its first and last character, whatever they are.
    if (key.size() >= 2)
        result.key = key.mid(1, key.size() - 2);
    // Commas inside a quoted value split it into several pieces, and joining them restores it.
    // "\"[PartName]\",\"A,B\"" gives the pieces "\"A" and "B\"", joined to "\"A,B\"" and then cut
    // to "A,B".
    result.value = pieces.join(QLatin1Char(','));
    if (result.value.startsWith(QLatin1Char('"')))
        result.value = result.value.size() >= 2 ? result.value.mid(1, result.value.size() - 2) : QString();
    return result;
}

int SpiConfigFile::clockCodeToFileValue(std::uint32_t clockCode)
{
    // The clock code is the table index, so code 4 writes 12; codes past the table write 0.
    return clockCode < std::size(kBaudValues) ? kBaudValues[clockCode] : 0;
}

std::uint32_t SpiConfigFile::fileValueToClockCode(long long value)
{
    // The first index that holds the value wins: file value 64 gives code 1, and any value not in
    // the table gives code 0.
    for (std::uint32_t code = 0; code < std::size(kBaudValues); ++code)
        if (kBaudValues[code] == value)
            return code;
    return 0;
}

QString SpiConfigFile::encodeQuickCommand(const QString& name, const BitVector& bits, int wordLength)
{
    QString text;
    text.reserve(wordLength * 2 + name.size());
    // Bits are written from index wordLength-1 down to 0, each followed by a space, and then the
    // name. With wordLength 8 and only bits[0] set, the text is "0 0 0 0 0 0 0 1 Reset". Indexes
    // past bits.size() are written as 0, so a short vector is padded and a longer one is cut to
    // wordLength.
    for (int i = wordLength - 1; i >= 0; --i) {
        const bool set = std::size_t(i) < bits.size() && bits[std::size_t(i)] != 0;
        text += set ? QStringLiteral("1 ") : QStringLiteral("0 ");
    }
    return text + name;
}

bool SpiConfigFile::decodeQuickCommand(QStringView value, int wordLength, QString* name, BitVector* bits)
{
    if (wordLength < 0)
        return false;
    BitVector result(std::size_t(wordLength), 0);
    qsizetype pos = 0;
    // Pieces are separated by runs of spaces, and piece p fills index wordLength-1-p, mirroring
    // encodeQuickCommand; any piece other than exactly "1" reads as 0.
    for (int piece = 0; piece < wordLength; ++piece) {
        while (pos < value.size() && value[pos] == u' ')
            ++pos;
        // Too few pieces fail the whole command, and *name and *bits are then left untouched.
        if (pos >= value.size())
            return false;
        const qsizetype begin = pos;
        while (pos < value.size() && value[pos] != u' ')
            ++pos;
        result[std::size_t(wordLength - 1 - piece)] = value.mid(begin, pos - begin) == u"1" ? 1 : 0;
    }
    // The name starts one character after the last bit, so any further leading spaces stay in it:
    // "1 0  Go" with length 2 gives the name " Go".
    if (pos < value.size())
        ++pos; // the one space that ends the last bit
    *name = value.mid(pos).toString();
    *bits = std::move(result);
    return true;
}

SpiConfigFile::ReadResult SpiConfigFile::read(const QByteArray& bytes, const SpiSettings& settings)
{
    ReadResult r;
    r.settings = settings;
    const QStringList lines = TextFile::splitLines(bytes);

    // The header is the first line, even an empty one.
    bool headerOk = false;
    if (!lines.isEmpty()) {
        // The first line's key must equal an accepted header exactly; its value, such as
        // "Verification Line", is not looked at.
        const QString key = splitLine(lines.first()).key;
        for (const char* accepted : kHeaderKeys)
            headerOk = headerOk || key == QLatin1String(accepted);
    }
    // On a bad header, r.content is still the default document and r.settings is an unchanged copy
    // of the input.
    if (!headerOk) {
        r.error = Error::BadHeader;
        return r;
    }

    SpiDocumentContent& c = r.content;
    // Quick commands before any "[SPIWordLength]" line take the length in force.
    int quickLength = int(std::min<std::uint32_t>(settings.wordLength, 255));
    // These hold the number and the name of the batch being collected; they are 0 and empty until
    // the first "[BatchItem]" line.
    long long batchNumber = 0;
    QString batchName;

    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty())
            continue;
        const Line line = splitLine(lines[n]);
        const QString& key = line.key;
        const QString& value = line.value;

        if (key == u"[PartName]") {
            c.partName = value;
        } else if (key == u"[SPIType]") {
            const long long t = NumberText::leadingInt(value);
            // 8 would give the update-mode type 7; only the seven real types are taken.
            r.settings.spiType = (t >= 1 && t <= 7) ? std::uint32_t(t - 1) : 0u;
        } else if (key == u"[SPIBaudRate]") {
            // A baud value that is not in the table falls back to clock code 0 instead of failing
            // the read.
            r.settings.clockCode = fileValueToClockCode(NumberText::leadingInt(value));
        } else if (key == u"[SPIWordLength]") {
            const long long bits = NumberText::leadingInt(value);
            // A bad word length ends the read at once, with content and settings holding whatever
            // earlier lines set.
            if (!isValidWordLength(bits)) {
                r.error = Error::BadWordLength;
                return r;
            }
            // Later quick commands are decoded with this length, so two "[SPIWordLength]" lines
            // can give quick commands of different widths in one file.
            quickLength = int(bits);
            r.wordLength = int(bits);
            r.settings.wordLength = std::uint32_t(bits);
        } else if (key == u"[BinaryMode]") {
            c.binaryFlag = value == kTrue ? 1 : 0;
        } else if (key == u"[CSpositive]") {
            r.settings.csPolarity = polarityFromFlag(value);
        } else if (key == u"[DIpositive]" || key == u"[SIpositive]") {
            r.settings.diPolarity = polarityFromFlag(value);
        } else if (key == u"[DOpositive]" || key == u"[SOpositive]") {
            r.settings.doPolarity = polarityFromFlag(value);
        } else if (key == u"[MSBFirst]") {
            // MSBFirst true gives lsbFirst 0, and any other value gives 1.
            r.settings.lsbFirst = value == kTrue ? 0 : 1;
        } else if (key == u"[QuickCommand]") {
            QString name;
            BitVector bits;
            if (!decodeQuickCommand(value, quickLength, &name, &bits))
                ++r.invalidQuickCommands;
            else
                c.quickCommands.try_emplace(name, std::move(bits)); // the first one wins
        } else if (key == u"[BatchItem]") {
            long long k = 0;
            QString rest = cutBatchNumber(value, &k);
            // A changed number starts a new batch whose first item is its name, and later items
            // with the same number become its lines. "1 Init", "1 Write", "2 Read" give batch
            // "Init" with the line "Write", then start batch "Read". Because try_emplace leaves an
            // existing batch alone, a repeated name appends to the batch already there.
            if (k != batchNumber) {
                batchNumber = k;
                batchName = rest;
                c.batches.try_emplace(std::move(rest));
            } else if (auto it = c.batches.find(batchName); it != c.batches.end()) {
                it->second.append(rest);
            }
        } else if (key == u"[CommandToSend]") {
            // Commands to send keep the file's order, duplicates included.
            c.listToSend.append(value);
        } else {
            bool handled = false;
            // Device-enable keys are tried first, and the pin loop runs only when none of them
            // matched.
            for (int i = 0; i < SpiDocumentContent::DeviceEnableCount && !handled; ++i) {
                if (key == QLatin1String(kDeviceEnableKeys[i])) {
                    c.deviceEnables[i] = value;
                    handled = true;
                }
            }
            for (int i = 0; i < SpiDocumentContent::PinCount && !handled; ++i) {
                // The stem has no closing bracket, so "[Data0" is the prefix of all three of its
                // keys. Only the three listed suffixes are taken, and any other suffix is passed
                // over.
                const QString stem = QLatin1String("[") + QLatin1String(kPinStems[i]);
                if (!key.startsWith(stem))
                    continue;
                const QStringView field = QStringView(key).mid(stem.size());
                if (field == u"Enable]")
                    c.pins[i].enable = value, handled = true;
                else if (field == u"Name]")
                    c.pins[i].name = value, handled = true;
                else if (field == u"Assignment]")
                    c.pins[i].assignment = value, handled = true;
            }
            // Anything else (the constant keys, unknown keys) is passed over.
        }
    }
    return r;
}

QByteArray SpiConfigFile::write(const SpiDocumentContent& c, const SpiSettings& s, int wordLength,
                                const QStringList& commandsToSend)
{
    // Replacing an invalid length keeps the file readable, because the reader stops the read at
    // any other "[SPIWordLength]" value.
    if (!isValidWordLength(wordLength))
        wordLength = 8;
    const auto number = [](long long v) { return QString::number(v); };

    Writer w;
    w.raw(QStringLiteral("\"Tambor Configuration File (Version 6.x.x)\",\"Verification Line\""));
    w.quoted("[PartName]", c.partName);
    for (int i = 0; i < SpiDocumentContent::DeviceEnableCount; ++i)
        w.bare(kDeviceEnableKeys[i], c.deviceEnables[i]);
    // spiType is stored from 0 and written from 1, the inverse of the read above.
    w.bare("[SPIType]", number(static_cast<long long>(s.spiType) + 1));
    w.bare("[SPIBaudRate]", number(clockCodeToFileValue(s.clockCode)));
    w.quoted("[SPIWordLength]", number(wordLength));
    w.bare("[HardCode3BC]", QStringLiteral("0"));
    w.bare("[HardCode378]", QStringLiteral("0"));
    w.bare("[HardCode278]", QStringLiteral("0"));
    w.bare("[SerialMode]", QStringLiteral("1"));
    w.quoted("[CSpin]", QStringLiteral("2"));
    w.quoted("[DIpin]", QStringLiteral("3"));
    w.quoted("[DOpin]", QStringLiteral("12"));
    w.quoted("[CLKpin]", QStringLiteral("4"));
    // These invert the read mapping: polarity 0 and lsbFirst 0 write kTrue, so each value reads
    // back as it was.
    w.bare("[BinaryMode]", flag(c.binaryFlag == 1));
    w.bare("[CSpositive]", flag(s.csPolarity == 0));
    w.bare("[DIpositive]", flag(s.diPolarity == 0));
    w.bare("[DOpositive]", flag(s.doPolarity == 0));
    w.bare("[MSBFirst]", flag(s.lsbFirst == 0));
    for (int i = 0; i < SpiDocumentContent::PinCount; ++i) {
        const QString stem = QLatin1String("[") + QLatin1String(kPinStems[i]);
        w.bare(stem + QStringLiteral("Enable]"), c.pins[i].enable);
        w.quoted(stem + QStringLiteral("Name]"), c.pins[i].name);
        w.quoted(stem + QStringLiteral("Assignment]"), c.pins[i].assignment);
    }
    w.bare("[EnableLog]", QStringLiteral("1"));
    w.bare("[LogOff]", kFalse);
    w.bare("[LogForever]", kFalse);
    w.bare("[LogFixedNumber]", kTrue);
    w.quoted("[MessageLimit]", QStringLiteral("5"));
    w.quoted("[ApplyNow]", QStringLiteral("This applies the Config Form changes above"));
    // The map is iterated in OrdinalLess order. Each command is written with the same wordLength
    // as the header line, so read decodes it with that length.
    for (const auto& [name, bits] : c.quickCommands)
        w.quoted("[QuickCommand]", encodeQuickCommand(name, bits, wordLength));
    // Batches are numbered from 1 in map order, and the name line and every following line share
    // the prefix, as in "2 Read" and then "2 <line>". Because no number here is 0, the reader's
    // starting batchNumber never takes the first name for a continuation line.
    long long k = 0;
    for (const auto& [name, lines] : c.batches) {
        ++k;
        const QString prefix = number(k) + QLatin1Char(' ');
        w.quoted("[BatchItem]", prefix + name);
        for (const QString& line : lines)
            w.quoted("[BatchItem]", prefix + line);
    }
    for (const QString& line : commandsToSend)
        w.quoted("[CommandToSend]", line);
    // The text is encoded as UTF-8, so names outside Latin-1 are written as multi-byte sequences.
    return w.bytes();
}

QString SpiConfigFile::errorMessage(Error error)
{
    switch (error) {
    case Error::None:
        return QString();
    case Error::BadHeader:
        return QStringLiteral("Invalid SPI File Format.");
    case Error::BadWordLength:
        return QStringLiteral("Invalid SPI word length specifed in .spi file.\r\n"
                              "The length should be specifed in the following format:\r\n"
                              "\"[SPIWordLength]\",\"X\" where X can be 8, 16, 24, 32, or 40.");
    }
    // This is reached only for an Error value outside the listed enumerators.
    return QString();
}

QString SpiConfigFile::invalidQuickCommandsMessage()
{
    return QStringLiteral("One or more invalid Quick Commands were found and could not be loaded.");
}
