/*
 * Maps the pulse-width combo's choice, by item text or by index, to the host's code.
 */
#include "StartPulseWidth.h"

#include "NumberText.h"

#include <algorithm>

namespace microcode {

int StartPulseWidth::Code(bool byText, const QString& itemText, int index)
{
    if (!byText)
        return index;
    if (itemText == QLatin1String("0.2"))
        return 102;
    if (itemText == QLatin1String("0.5"))
        return 105;
    // Clamped: "300" gives 255.
    return int(std::min<std::uint64_t>(NumberText::leadingUInt(itemText), 255));
}

} // namespace microcode
