/*
 * Gives the fixed register layout of each built-in Brenlow view as a function-local static table.
 * A row carries a caption, a second caption, a number, a read and a write command byte, a write
 * state and eight bit-cell captions. ReadWord and WriteWord turn a row into a 16-bit frame word,
 * and BitsOfWord spreads a word into sixteen per-bit elements, element i holding bit i, the form
 * BrenlowHost::SendWord16 describes.
 */
#include "BrenlowRegisterTables.h"

// Command bytes and captions of every register row, view by view. The write command byte is
// always the read command byte plus 0x10; the model code / revision register has no write.

const BrenlowViewTable& BrenlowRegisterTables::Injector1()
{
    // Three rows of eight captions each; captions break lines with "\r\n", which
    // BrenlowBitCell::ShownText turns into "\n" before it measures and paints them.
    static const BrenlowViewTable table{
        "CBrenlowInjector1", "Injector 1 Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x10, 0x20, BrenlowWrite::Enabled,
             {"Retry Enable", "x", "x", "OL Current Sink Enable", "In-Rush Delay", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x52, 0x62, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x30, 0x40, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "Over Temp\r\nOT", "Short Gnd\r\nSG"}},
        }};
    // The static is built once, on the first call, even when two threads call at the same time, as
    // C++ guarantees for function-local statics; the reference stays valid for the rest of the
    // run, and each accessor below returns its table the same way.
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::Injector2()
{
    // The same captions as Injector 1; each command byte is one above its Injector 1 counterpart,
    // e.g. the Configuration read byte is 0x11 against 0x10.
    static const BrenlowViewTable table{
        "CBrenlowInjector2", "Injector 2 Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x11, 0x21, BrenlowWrite::Enabled,
             {"Retry Enable", "x", "x", "OL Current Sink Enable", "In-Rush Delay", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x53, 0x63, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x31, 0x41, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "Over Temp\r\nOT", "Short Gnd\r\nSG"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::Relay1()
{
    // Again the injector captions, with each command byte one further on: the read bytes are 0x12,
    // 0x54 and 0x32.
    static const BrenlowViewTable table{
        "CBrenlowRelay1", "Relay 1 Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x12, 0x22, BrenlowWrite::Enabled,
             {"Retry Enable", "x", "x", "OL Current Sink Enable", "In-Rush Delay", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x54, 0x64, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x32, 0x42, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "Over Temp\r\nOT", "Short Gnd\r\nSG"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::Relay2()
{
    // Differs from Relay 1 only in the second Configuration caption; the command bytes step on by
    // one once more.
    static const BrenlowViewTable table{
        "CBrenlowRelay2", "Relay 2 Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x13, 0x23, BrenlowWrite::Enabled,
             {"Retry Enable", "Shut Down Disable SDD", "x", "OL Current Sink Enable", "In-Rush Delay", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x55, 0x65, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x33, 0x43, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "Over Temp\r\nOT", "Short Gnd\r\nSG"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::TachDriver()
{
    // Its own Configuration captions, some of them on three lines; the last Status caption is "x"
    // where the injector and relay views have a short-to-ground caption.
    static const BrenlowViewTable table{
        "CBrenlowTachDriver", "Tachometer Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x14, 0x24, BrenlowWrite::Enabled,
             {"Retry Enable", "Vrsout\r\n/LSD", "Vrsout\r\n/Osc.\r\nmode", "OL Current Sink Enable", "In-Rush Delay", "Output/\r\nFreq.\r\n2", "Output/\r\nPWM Freq.\r\n1", "Output/\r\nPWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x56, 0x66, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x34, 0x44, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "Over Temp\r\nOT", "x"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::LampDriver()
{
    // The sixth Configuration caption is "x", and the last Status caption is split over three
    // lines instead of two.
    static const BrenlowViewTable table{
        "CBrenlowLampDriver", "Lamp Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x15, 0x25, BrenlowWrite::Enabled,
             {"Retry Enable", "x", "x", "OL Current Sink Enable", "In-Rush Delay", "x", "Output/\r\nPWM Freq.\r\n1", "Output/\r\nPWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x57, 0x67, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x35, 0x45, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "Over Temp\r\nOT", "Short\r\nGnd\r\nSG"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::BatterySwitch()
{
    // Only two rows and no Status row, so the Status command bytes go from 0x35 in the lamp view
    // to 0x37 in the O2 heater view.
    static const BrenlowViewTable table{
        "CBrenlowBatterySwitch", "Battery Switch Registers", true,
        {
            {"Configuration", nullptr, 0, 0x16, 0x26, BrenlowWrite::Enabled,
             {"HSD Mode", "x", "x", "x", "x", "x", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x58, 0x68, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::O2Heater()
{
    // Shares its Configuration and Control captions with both ignition views; its Status row
    // leaves the last two cells as "x".
    static const BrenlowViewTable table{
        "CBrenlowO2Heater", "O2 Heater Pre-Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x17, 0x27, BrenlowWrite::Enabled,
             {"IGN/\r\nGPGD\r\nSelect", "Retry Enable", "x", "OL Current Sink", "x", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x59, 0x69, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x37, 0x47, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "x", "x"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::Ignition1()
{
    // The same captions as the O2 heater view, with each command byte one higher.
    static const BrenlowViewTable table{
        "CBrenlowIgnition1", "Ignition 1 Pre-Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x18, 0x28, BrenlowWrite::Enabled,
             {"IGN/\r\nGPGD\r\nSelect", "Retry Enable", "x", "OL Current Sink", "x", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x5A, 0x6A, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x38, 0x48, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "x", "x"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::Ignition2()
{
    // One higher again; its Control bytes 0x5B and 0x6B still differ by 0x10, like every other
    // pair of enabled rows.
    static const BrenlowViewTable table{
        "CBrenlowIgnition2", "Ignition 2 Pre-Driver Registers", true,
        {
            {"Configuration", nullptr, 0, 0x19, 0x29, BrenlowWrite::Enabled,
             {"IGN/\r\nGPGD\r\nSelect", "Retry Enable", "x", "OL Current Sink", "x", "OR/AND", "PWM Freq.\r\n1", "PWM Freq.\r\n0"}},
            {"Control", nullptr, 3, 0x5B, 0x6B, BrenlowWrite::Enabled,
             {"x", "PMW6", "PMW5", "PMW4", "PMW3", "PMW2", "PWM1", "PWM0"}},
            {"Status", nullptr, 6, 0x39, 0x49, BrenlowWrite::Enabled,
             {"Faults", "x", "x", "x", "Open Load\r\nOL", "Over Current\r\nOC", "x", "x"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::Watchdog()
{
    // Several captions carry a space before the digit, e.g. "Load\r\nTime\r\n 1", and it is
    // painted as written; the Status row has its own captions rather than the Configuration ones.
    static const BrenlowViewTable table{
        "CBrenlowWatchdog", "Watchdog Registers", true,
        {
            {"Configuration", nullptr, 0, 0x1A, 0x2A, BrenlowWrite::Enabled,
             {"Enable/\r\nDisable", "Load\r\nTime\r\nx1 sec", "Load\r\nTime\r\nx100 ms", "Load\r\nTime\r\nx10 ms", "Load\r\nTime\r\n8", "Load\r\nTime\r\n4", "Load\r\nTime\r\n2", "Load\r\nTime\r\n 1"}},
            {"Control", nullptr, 3, 0x5C, 0x6C, BrenlowWrite::Enabled,
             {"WDRF\r\nSH", "Load\r\nTime\r\nx1 sec", "Load\r\nTime\r\nx100 ms", "Load\r\nTime\r\nx10 ms", "Load\r\nTime\r\n 8", "Load\r\nTime\r\n 4", "Load\r\nTime\r\n 2", "Load\r\nTime\r\n 1"}},
            {"Status", nullptr, 6, 0x3A, 0x4A, BrenlowWrite::Enabled,
             {"Enable/\r\nDisable", "WD\r\ntimer\r\nbit 6", "WD\r\ntimer\r\nbit 5", "WD\r\ntimer\r\nbit 4", "WD\r\ntimer\r\nbit 3", "WD\r\ntimer\r\nbit 2", "WD\r\ntimer\r\nbit 1", "WD\r\ntimer\r\nbit 0"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::VRS()
{
    // Three Configuration rows share one caption and are told apart by their second captions and
    // their numbers 0, 1 and 2; the Control row repeats the Manual Parameters captions.
    static const BrenlowViewTable table{
        "CBrenlowVRS", "VRS Registers", true,
        {
            {"Configuration", "Manual Parameters", 0, 0x1B, 0x2B, BrenlowWrite::Enabled,
             {"Thres-\r\nhold\r\n3", "Thres-\r\nhold\r\n2", "Thres-\r\nhold\r\n1", "Thres-\r\nhold\r\n0", "Filter\r\nTime\r\n3", "Filter\r\nTime\r\n2", "Filter\r\nTime\r\n1", "Filter\r\nTime\r\n0"}},
            {"Configuration", "Automatic Parameters", 1, 0x1C, 0x2C, BrenlowWrite::Enabled,
             {"Mant-\r\nissa\r\n8", "Mant-\r\nissa\r\n4", "Mant-\r\nissa\r\n2", "Mant-\r\nissa\r\n1", "Expo-\r\nnent\r\n8", "Expo-\r\nnent\r\n4", "Expo-\r\nnent\r\n2", "Expo-\r\nnent\r\n1"}},
            {"Configuration", "Misc. Parameters", 2, 0x1D, 0x2D, BrenlowWrite::Enabled,
             {"Man/\r\nAuto", "Disable\r\nVRS", "x", "High/\r\nLow\r\nRef", "De-\r\nGlitch", "Gnd\r\nVRSN", "Inv\r\nInputs", "2.5V\r\nRef"}},
            {"Control", nullptr, 3, 0x5D, 0x6D, BrenlowWrite::Enabled,
             {"Thres-\r\nhold\r\n3", "Thres-\r\nhold\r\n2", "Thres-\r\nhold\r\n1", "Thres-\r\nhold\r\n0", "Filter\r\nTime\r\n3", "Filter\r\nTime\r\n2", "Filter\r\nTime\r\n1", "Filter\r\nTime\r\n0"}},
            {"Status", nullptr, 6, 0x3B, 0x4B, BrenlowWrite::Enabled,
             {"Peak 8", "Peak 4", "Peak 2", "Peak 1", "x", "Clamp\r\nActive\r\nVRSP", "Clamp\r\nActive\r\nVRSN", "ISO\r\nOver\r\nTemp\r\nOT"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::OffOnPower()
{
    // Each row carries a second caption, and these break lines with "\r\n" too. The last row's
    // write byte 0x00 goes with BrenlowWrite::None, so WriteWord on it would give the data byte
    // alone.
    static const BrenlowViewTable table{
        "CBrenlowOffOnPower", "Off/On and Power Registers", true,
        {
            {"Control", "Main Off/On\r\nControl", 3, 0x50, 0x60, BrenlowWrite::Enabled,
             {"INJ1\r\n0/1", "INJ2\r\n0/1", "REL1\r\n0/1", "REL2\r\n0/1", "LAMP\r\n0/1", "IGN1\r\n0/1", "IGN2\r\n0/1", "O2H\r\n0/1"}},
            {"Control", "Other Off/On\r\nControl", 4, 0x51, 0x61, BrenlowWrite::Enabled,
             {"Pwren\r\n\r\nOFF/ON", "POST\r\nEnable\r\nOFF/ON", "x", "VProt\r\n\r\nOFF/ON", "x", "Batsw\r\n\r\nOFF/ON", "Tach\r\n\r\nOFF/ON", "RESET\r\ninternal\r\nOnly"}},
            {"Status", "Pwr Supply/\r\nSys Faults", 6, 0x3D, 0x4D, BrenlowWrite::Enabled,
             {"Any\r\nSystem\r\nFaults", "Keysw", "Pwren", "Batsw", "SPI\r\nError", "VPROT\r\nShort to\r\nBattery", "VPROT\r\nOver Temp\r\nOT", "VPROT\r\nShort to\r\nGround"}},
            {"Status", "Sys Off/On\r\nIndicators", 7, 0x3E, 0x4E, BrenlowWrite::Enabled,
             {"INJ1\r\nOff/On", "INJ2\r\nOff/On", "REL1\r\nOff/On", "REL2\r\nOff/On", "LAMP\r\nOff/On", "IGN1\r\nOff/On", "IGN2\r\nOff/On", "O2H\r\nOff/On"}},
            {"Model Code / Revision Number", nullptr, 8, 0x3F, 0x00, BrenlowWrite::None,
             {"Model\r\nCode 2", "Model\r\nCode 1", "Model\r\nCode 0", "Rev #", "Rev #", "Rev #", "Rev #", "Rev #"}},
        }};
    return table;
}

const BrenlowViewTable& BrenlowRegisterTables::TestMode()
{
    // Unlike the other tables it has no title and false for the flag that the other thirteen set;
    // rows have no first caption and are named only by the second. Two rows, TEST_DBG and TEST_TM,
    // are BrenlowWrite::Disabled with write byte 0x00.
    static const BrenlowViewTable table{
        "CBrenlowTestView", nullptr, false,
        {
            {nullptr, "TEST_RESET", 9, 0xA0, 0xB0, BrenlowWrite::Enabled,
             {"-", "-", "-", "-", "-", "-", "-", "TST\r\nRESET"}},
            {nullptr, "TEST_CTL0", 10, 0xA1, 0xB1, BrenlowWrite::Enabled,
             {"ATB[7]", "ATB[6]", "ATB[5]", "ATB[4]", "ATB[3]", "ATB[2]", "ATB[1]", "ATB[0]"}},
            {nullptr, "TEST_CTL1", 11, 0xA2, 0xB2, BrenlowWrite::Enabled,
             {"DTB[7]", "DTB[6]", "DTB[5]", "DTB[4]", "DTB[3]", "DTB[2]", "DTB[1]", "DTB[0]"}},
            {nullptr, "TEST_CTL2", 12, 0xA3, 0xB3, BrenlowWrite::Enabled,
             {"TLIM\r\nSLOW\r\nOFF", "TLIM\r\nDRV", "TLIM\r\nVCC", "ILIM_TH", "DIS_DGF", "FAST\r\nTIME", "DIS\r\nTIME", "DIS\r\n SHUT DOWN"}},
            {nullptr, "TEST_CTL3", 13, 0xA4, 0xB4, BrenlowWrite::Enabled,
             {"MASK\r\nVPWR\r\nOV", "MASK\r\nVCC_UV", "-", "-", "-", "-", "VRS\r\nDIS_PD", "TM_GS"}},
            {nullptr, "TEST_DBG", 14, 0xA5, 0x00, BrenlowWrite::Disabled,
             {"-", "-", "-", "-", "MAIN\r\nCTL\r\nCS[3]", "MAIN\r\nCTL\r\nCS[2]", "MAIN\r\nCTL\r\nCS[1]", "MAIN\r\nCTL\r\nCS[0]"}},
            {nullptr, "TEST_TM", 15, 0xAE, 0x00, BrenlowWrite::Disabled,
             {"-", "-", "-", "-", "-", "-", "-", "TST\r\nMODE"}},
            {nullptr, "TEST_DFT", 16, 0xAF, 0xBF, BrenlowWrite::Enabled,
             {"-", "-", "-", "-", "-", "-", "IDDQ", "SCAN"}},
        }};
    return table;
}

std::vector<const BrenlowViewTable*> BrenlowRegisterTables::All()
{
    // Fourteen tables in a fixed order with TestMode last; each call builds a new vector, but the
    // pointers in it are always the same statics.
    return {&Injector1(),  &Injector2(), &Relay1(),    &Relay2(),   &TachDriver(),
            &LampDriver(), &BatterySwitch(), &O2Heater(), &Ignition1(), &Ignition2(),
            &Watchdog(),   &VRS(),       &OffOnPower(), &TestMode()};
}

const std::array<const char*, 7>& BrenlowRegisterTables::TachFrequencies()
{
    // Seven frequency labels kept as text, rising from "10" to "40K"; callers reach them by
    // position.
    static const std::array<const char*, 7> entries{"10", "100", "1K", "5K", "10K", "20K", "40K"};
    return entries;
}

const std::array<BrenlowTachMode, 3>& BrenlowRegisterTables::TachModes()
{
    // Each mode is a label with three flags; only the oscillator mode sets two of them, the first
    // and the third, and only the LSD mode sets the second.
    static const std::array<BrenlowTachMode, 3> modes{{
        {"VRSOUT Divided By 'N'", false, false, false},
        {"Oscillator Output", true, false, true},
        {"Low Side Driver (LSD)", false, true, false},
    }};
    return modes;
}

std::uint16_t BrenlowRegisterTables::ReadWord(const BrenlowRow& row)
{
    // The read command goes in the high byte and the low byte stays zero: a read byte of 0x30
    // gives 0x3000.
    return static_cast<std::uint16_t>(row.readCommand << 8);
}

std::uint16_t BrenlowRegisterTables::WriteWord(const BrenlowRow& row, std::uint8_t data)
{
    // The high byte is the write command, the low byte the data: write byte 0x20 with data 0xA5
    // gives 0x20A5.
    return static_cast<std::uint16_t>((row.writeCommand << 8) | data);
}

std::vector<std::uint8_t> BrenlowRegisterTables::BitsOfWord(unsigned word)
{
    // Always sixteen elements, whatever the word; bits above 15 are dropped.
    std::vector<std::uint8_t> bits(16);
    // Lowest bit first: 0x2005 gives 1 at elements 0, 2 and 13 and 0 everywhere else.
    for (int i = 0; i < 16; ++i)
        bits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((word >> i) & 1u);
    return bits;
}
