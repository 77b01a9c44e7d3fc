#pragma once

#include "PluginInterface.h"
#include "SpiSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <map>

// Names are ordered by their UTF-16 code units, one by one (a prefix comes first). This order
// is the order of the ".spi" file and the numbering of batches, so it must not depend on the
// locale or on how QString happens to compare.
struct OrdinalLess
{
    bool operator()(const QString& a, const QString& b) const;
};

using QuickCommandMap = std::map<QString, BitVector, OrdinalLess>;
using BatchMap = std::map<QString, QStringList, OrdinalLess>;

// One of the dongle's nine digital output pins as the document keeps it. Only the name is used
// by the program; enable and assignment texts are kept as read and written back.
struct PinRecord
{
    QString enable;
    QString name;
    QString assignment;

    bool operator==(const PinRecord&) const = default;
};

// Everything of the document that the ".spi" file holds, apart from the SPI settings.
struct SpiDocumentContent
{
    static constexpr int DeviceEnableCount = 5;
    static constexpr int PinCount = 9;

    SpiDocumentContent();

    QString partName;
    std::uint8_t binaryFlag = 0;
    std::array<QString, DeviceEnableCount> deviceEnables;
    std::array<PinRecord, PinCount> pins;
    QuickCommandMap quickCommands;
    BatchMap batches;
    QStringList listToSend;

    bool operator==(const SpiDocumentContent&) const = default;

    // "Data 0" … "Data 4", "Control 0" … "Control 3".
    static QString defaultPinName(int pin);
};

// The ".spi" configuration file: reading into a result that the caller commits only on
// success, and writing the exact bytes of the format (CR LF after every line).
class SpiConfigFile
{
public:
    enum class Error { None, BadHeader, BadWordLength };

    struct ReadResult
    {
        Error error = Error::None;
        SpiDocumentContent content;
        // The settings given to read(), with the file's values applied.
        SpiSettings settings;
        // The file's "[SPIWordLength]" (8, 16, 24, 32 or 40), 0 when the file has none.
        int wordLength = 0;
        int invalidQuickCommands = 0;
    };

    // Word lengths the format accepts.
    static bool isValidWordLength(long long bits);

    // Reads a whole file. `settings` are the current SPI settings; the file's lines change a
    // copy of them. Quick commands before any "[SPIWordLength]" line are read with 8 bits.
    static ReadResult read(const QByteArray& bytes, const SpiSettings& settings);

    // Writes a whole file. `wordLength` is used for "[SPIWordLength]" and for the quick-command
    // lines alike; a length the reader would refuse is replaced by 8.
    static QByteArray write(const SpiDocumentContent& content, const SpiSettings& settings,
                            int wordLength, const QStringList& commandsToSend);

    // The message shown for a read error (empty for Error::None).
    static QString errorMessage(Error error);
    static QString invalidQuickCommandsMessage();

    // Pieces of the format, reachable for tests.
    struct Line
    {
        QString key;
        QString value;
    };
    static Line splitLine(QStringView line);
    static int clockCodeToFileValue(std::uint32_t clockCode);
    static std::uint32_t fileValueToClockCode(long long value);
    static QString encodeQuickCommand(const QString& name, const BitVector& bits, int wordLength);
    // False when the value holds fewer than `wordLength` bits.
    static bool decodeQuickCommand(QStringView value, int wordLength, QString* name, BitVector* bits);
};
