#pragma once

#include <QString>

namespace microcode {

// The start-pulse-width code the host puts into its outputs-only frames, from the choice in
// the microcode form's combo.
class StartPulseWidth
{
public:
    // By text: "0.2" gives 102, "0.5" gives 105, any other text its leading decimal number
    // ("Off" 0, "20" 20; at most 255). Otherwise the item's index.
    static int Code(bool byText, const QString& itemText, int index);
};

} // namespace microcode
