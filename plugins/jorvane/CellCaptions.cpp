/*
 * Builds one caption per cell from the field list. A caption can start with "\r\n", depending on
 * blankLine.
 */
#include "CellCaptions.h"

#include "Gate24Rows.h"

namespace jorvane {

std::vector<QString> CellCaptions::Of(std::initializer_list<Field> fields, BlankLine blankLine)
{
    const QString lineBreak = QStringLiteral("\r\n");
    std::vector<QString> captions;
    for (const Field& f : fields) {
        const QString name = QString::fromLatin1(f.name);
        // Only a field named exactly "_" counts as a spare. "-" is an ordinary one-cell name.
        const bool spare = name == QLatin1String("_");
        const QString before = (blankLine == BlankLine::All || (spare && blankLine == BlankLine::Spares)) ? lineBreak : QString();
        if (spare) {
            for (int i = 0; i < f.count; ++i)
                captions.push_back(before + name);
        } else if (f.count == 1) {
            QString caption = name;
            if (name != QLatin1String("CONFIG EN"))
                caption.replace(QLatin1Char(' '), lineBreak);
            captions.push_back(before + caption);
        } else {
            // A field with several cells gets one caption per cell from gate24::IndexedCaptions.
            for (const QString& c : gate24::IndexedCaptions(name, f.count))
                captions.push_back(before + c);
        }
    }
    return captions;
}

} // namespace jorvane
