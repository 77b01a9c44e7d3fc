// libFuzzer target: the template-A sequence file (load, save, load again).
#include "FuzzInput.h"
#include "SequenceFile.h"

using templatea::SequenceFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::inputFile(data, size);
    QStringList steps;
    if (!SequenceFile::Load(path, &steps))
        return 0;
    for (const QString& step : steps) {
        if (step.contains(QLatin1Char('\n')))
            fuzz::broken("an entry holds a line break");
        QString name, value;
        SequenceFile::SplitEntry(step, &name, &value);
        if (!name.isEmpty() && name + QLatin1Char(',') + value != step)
            fuzz::broken("an entry does not split back into itself");
        SequenceFile::ParseUnsigned32(value, 16);
        SequenceFile::ParseUnsigned32(value, 10);
    }
    // What was loaded is saved and loaded back unchanged. Left out: entries with a lone CR
    // (it would end the line on reading), and a first entry that starts with a byte-order
    // mark (a reader drops it at the start of a file).
    for (const QString& step : steps)
        if (step.contains(QLatin1Char('\r')))
            return 0;
    const QStringList kept = steps;
    if (!kept.isEmpty() && kept.first().startsWith(QChar(0xFEFF)))
        return 0;
    const QString copy = path + QStringLiteral(".copy");
    if (!SequenceFile::Save(copy, kept))
        fuzz::broken("a loaded sequence could not be saved");
    QStringList again;
    if (!SequenceFile::Load(copy, &again) || again != kept)
        fuzz::broken("a saved sequence reads back differently");
    return 0;
}
