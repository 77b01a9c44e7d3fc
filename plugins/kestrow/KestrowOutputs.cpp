#include "KestrowOutputs.h"

const std::array<KestrowOutputs::Output, KestrowOutputs::kOutputs>& KestrowOutputs::Table()
{
    // Reset is active low: its "No" releases the chip by setting the output.
    static const std::array<Output, kOutputs> table{{
        {Enable, "Enable", 3022, "Yes", 3023, "No"},
        {Reset, "Reset", 3025, "No", 3024, "Yes"},
        {PaLs, "PA_LS", 1618, "High", 1619, "Low"},
        {PbLs, "PB_LS", 1620, "High", 1621, "Low"},
        {PcLs, "PC_LS", 1622, "High", 1623, "Low"},
        {PaHsB, "PA_HS_B", 1624, "High", 1625, "Low"},
        {PbHsB, "PB_HS_B", 1626, "High", 1627, "Low"},
        {PcHsB, "PC_HS_B", 1628, "High", 1629, "Low"},
    }};
    return table;
}
