#include "StartPulseWidth.h"

namespace microcode {

int StartPulseWidth::Code(bool byText, const QString& itemText, int index)
{
    if (!byText)
        return index;
    if (itemText == QLatin1String("0.2"))
        return 102;
    if (itemText == QLatin1String("0.5"))
        return 105;
    int value = 0;
    for (QChar c : itemText) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 255)
            return 255;
    }
    return value;
}

} // namespace microcode
