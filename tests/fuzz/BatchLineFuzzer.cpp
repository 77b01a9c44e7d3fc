// libFuzzer target: batch lines as a hand-edited ".spi" file may hold them.
#include "BatchLine.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The raw bytes are decoded as UTF-8, so invalid sequences reach the parser as replacement
    // characters.
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const BatchStep step = BatchLine::parse(line);
    switch (step.kind) {
    case BatchStep::Kind::QuickCommand:
        if (step.name != line)
            fuzz::broken("a quick-command line is not its own name");
        break;
    case BatchStep::Kind::Wait:
        // Only an accepted wait must lie between 0 and kMaxWaitMs; a rejected one may hold any
        // number.
        if (step.waitStatus == BatchStep::WaitStatus::Ok && (step.waitMs < 0 || step.waitMs > BatchLine::kMaxWaitMs))
            fuzz::broken("a wait out of range was accepted");
        break;
    case BatchStep::Kind::Set:
        if (step.output < -1 || step.output > 8 || step.level < -1 || step.level > 1)
            fuzz::broken("a set line with an impossible output or level");
        break;
    default:
        break;
    }
    // Any line that does not start with a star must parse as a quick command.
    if (!line.startsWith(QLatin1Char('*')) && step.kind != BatchStep::Kind::QuickCommand)
        fuzz::broken("a line without a star is not a quick command");
    // The log line of a word made of the same bytes.
    std::uint8_t bits[144];
    // At most 144 bits fit the buffer, and each input byte gives only its lowest bit.
    const int count = int(std::min<std::size_t>(size, 144));
    for (int i = 0; i < count; ++i)
        bits[i] = data[i] & 1;
    BatchLine::formatWordLogLine(count, bits, QStringLiteral("Sent"));
    return 0;
}
