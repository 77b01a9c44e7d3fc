/*
 * Holds the plug-in's fixed display texts in one array and hands them out by index, with the Index
 * enum naming the places other code uses. The step-name texts here are what SpeModeCommands::Find
 * compares sequence step names against, so editing one changes which steps are recognised.
 */
#include "LabelTable.h"

namespace dorrin {

namespace {
// The array length is fixed at kCount, so a 114th entry fails to compile; each entry must stay at
// the place the Index enum gives, e.g. "Wait" at 90, "Simple" at 91 and "Off" at 105, or a lookup
// by enum returns another entry's text.
const char* const kLabels[LabelTable::kCount] = {
    // AMUX channels; the index is the channel code except for the sense inputs 1 to 5.
    "All Functions Disabled", // 0
    "Voltage at SG0",
    "Voltage at SG1",
    "Voltage at SG2",
    "Voltage at SG3",
    "Voltage at SG4", // 5
    "Voltage at SG5",
    "Voltage at SG6",
    "Voltage at SG7",
    "Voltage at SG8",
    "Voltage at SG9", // 10
    "Voltage at SG10",
    "Voltage at SG11",
    "Voltage at SG12",
    "Voltage at SG13",
    "Voltage at SG14", // 15
    "Voltage at SG15",
    "Voltage at SG16",
    "Voltage at VBATSNS terminal",
    "Device internal temp sensor voltage",
    "Vint5 divided by 2", // 20
    "V2p4D",
    "V2p4A",
    "BG",
    "TestMux Analog (from CAN0)",
    "TestMux Analog (from CAN1)", // 25
    "AMUX_prelim_ref",
    "AMUX_VSW",
    "AMUX_VEA_Buck",
    "AMUX_VEA_Boost",
    "AMUX_vsense", // 30
    "AMUX_ramp_sfst",
    "AMUX_vsup1",
    "AMUX_vsup2",
    "Vdd_rampcntrl",
    "Vaux_rampcntrl", // 35
    "Vref3p5",
    "Vref1p0",
    "GND1",
    "GND2",
    "GND3", // 40
    "GND4",
    "Vpro divided by 3",
    "V10 divided by 3",
    "Vcp divided by 5",
    "Startup charge pump voltage (high voltage)", // 45
    "Leakage measurement of other channels",
    // Step names.
    "Ack Safe Condition", // 47
    "Init Reg Read",
    "Init Reg Write",
    "SPE_MODE Reg Read", // 50
    "SPE_MODE Reg Write",
    "TIMER Reg Read",
    "TIMER Reg Write",
    "AMUX Reg Write",
    "Simple Watchdog Refresh", // 55
    "Out of Watchdog Inhibit",
    "Wakeup Via SPI Write",
    "CAN01 Reg Write",
    "LIN01 Reg Write",
    "LIN23 Reg Write", // 60
    "MODE Reg Write",
    "Regulator Reg Write",
    "SGFS Reg Write",
    "SGM0 Reg Write",
    "SGM1 Reg Write", // 65
    "SGMT Reg Write",
    "SGT Reg Write",
    "SGWU Reg Write",
    "SGWUD Reg Write",
    "Goto Flash Mode", // 70
    "Goto Init Mode",
    "Goto Init with WD Refresh",
    "Goto Reset Mode",
    "Reset SG Inputs",
    "INT Request", // 75
    "Interrupt Reg Write",
    "Burn Fuse",
    "Fuse 0 Reg Write",
    "Fuse 1 Reg Write",
    "Fuse 2 Reg Write", // 80
    "Fuse 3 Reg Write",
    "Fuse 4 Reg Write",
    "Fuse 5 Reg Write",
    "Fuse 6 Reg Write",
    "Fuse 7 Reg Write", // 85
    "Fuse 8 Reg Write",
    "Wake On Spi Write",
    "Assert Safeb Pin",
    "Multiple Commands",
    "Wait", // 90
    // Watchdog kinds and times.
    "Simple",
    "Advanced 1",
    "Advanced 2",
    "Advanced 4",
    "1ms", // 95
    "2ms",
    "3ms",
    "5ms",
    "10ms",
    "50ms", // 100
    "100ms",
    "500ms",
    "1s",
    "5s",
    // Wetting currents.
    "Off", // 105
    "6ma",
    "8ma",
    "10ma",
    "12ma",
    "14ma", // 110
    "16ma",
    "20ma",
};
} // namespace

QString LabelTable::Text(int index)
{
    // Any index outside 0..112 gives a null QString instead of reading past the array.
    if (index < 0 || index >= kCount)
        return QString();
    // The texts are plain ASCII, so Latin-1 decoding leaves them unchanged; each call makes a new
    // QString.
    return QString::fromLatin1(kLabels[index]);
}

} // namespace dorrin
