// The test registers as data.

#include "JorvaneTestModeForm.h"

#include "FieldBinding.h"
#include "Gate24Rows.h"

#include <QStringList>
#include <array>

namespace jorvane {

namespace {
using Captions = std::array<QString, 8>; // bit 7 first, as the form shows them

// Fills the captions from index 0 in the order given, bit 7 first; any names left out stay empty.
Captions named(std::initializer_list<const char*> fromBit7)
{
    Captions c;
    int i = 0;
    for (const char* name : fromBit7)
        c[std::size_t(i++)] = QString::fromLatin1(name);
    return c;
}

// All eight cells are spare; this is used for the Fuse Lock and Fuse Sec Ded pages of both dies.
Captions spares() { return named({"_", "_", "_", "_", "_", "_", "_", "_"}); }

// "<stem>[7]" down to "<stem>[0]".
Captions indexed(const char* stem)
{
    // Index 0 gets [7] and index 7 gets [0], so each caption's bit number matches its place in a
    // Captions array.
    Captions c;
    for (int i = 0; i < 8; ++i)
        c[std::size_t(i)] = QString::fromLatin1(stem) + QStringLiteral("[%1]").arg(7 - i);
    return c;
}

// One table line: the register number, which of its four 8-bit pages (0..3) the row shows, and the
// captions with bit 7 first.
struct TestRow
{
    const char* title;
    int address;
    int page;
    Captions captions;
};

std::vector<TestRow> rows()
{
    // The fuse captions are built once here and used both for die 1's registers 26..28 and for die
    // 2's registers 29..31; \r\n breaks a caption over several lines in its cell.
    const Captions fuseState = named({"_", "FTIMER\r\nd1[2]", "FTIMER\r\nd1[1]", "FTIMER\r\nd1[0]", "FSTMd1", "FSTd1[2]",
                                      "FSTd1[1]", "FSTd1[0]"});
    const Captions fuseAddr = named({"_", "FTIMER\r\nd1[2]", "_", "_", "_", "FADDR\r\nd1[2]", "FADDR\r\nd1[1]",
                                     "FADDR\r\nd1[0]"});
    const Captions fuseData = indexed("FMRDATA\r\nd1");
    const Captions fuseMirror = named({"_", "_", "_", "_", "FM_ADDR\r\nd1[3]", "FM_ADDR\r\nd1[2]", "FM_ADDR\r\nd1[1]",
                                       "FM_ADDR\r\nd1[0]"});
    const Captions fuseMargin = named({"_", "_", "_", "GBWS1\r\nd1", "FMARGIN\r\nd1[3]", "FMARGIN\r\nd1[2]",
                                       "FMARGIN\r\nd1[1]", "FMARGIN\r\nd1[0]"});
    const Captions fuseBlow = named({"_", "_", "_", "FUSE\r\nBLOW\r\nDACd1[4]", "FUSE\r\nBLOW\r\nDACd1[3]",
                                     "FUSE\r\nBLOW\r\nDACd1[2]", "FUSE\r\nBLOW\r\nDACd1[1]", "FUSE\r\nBLOW\r\nDACd1[0]"});
    // One indexed caption set for each raw data page, RAW DATA0 to RAW DATA3.
    const std::array<Captions, 4> raw = {indexed("RAW\r\nDATA0\r\nd1"), indexed("RAW\r\nDATA1\r\nd1"),
                                         indexed("RAW\r\nDATA2\r\nd1"), indexed("RAW\r\nDATA3\r\nd1")};
    // A line's position in this table is its row number, so ATB1, ATB2 and DMUX land at 5, 6 and
    // 7, the TestModeRow values that the lists use; the 32 lines become rows TM0..TM31.
    return {
        {"Test Mode 1", 21, 0,
         named({"GICL", "SSD_EN", "RING\r\nOSC EN", "SEG\r\nDRIVE", "CRC\r\nDIS", "Tristate\r\nGate ", "DIE\r\nTEMP", "_"})},
        {"Test Mode 2", 21, 1,
         named({"SCAN", "DIS POR", "DIS\r\nV1P5D", "SLOW\r\nCOM", "POR\r\nMASK", "TLTO\r\nTEST", "VCCREG\r\nDIS",
                "VREF\r\nDIS"})},
        {"Test Mode 3", 21, 2,
         named({"DIE2\r\nREVID\r\n[3]", "DIE2\r\nREVID\r\n[2]", "DIE2\r\nREVID\r\n[1]", "DIE2\r\nREVID\r\n[0]",
                "DIE1\r\nREVID\r\n[3]", "DIE1\r\nREVID\r\n[2]", "DIE1\r\nREVID\r\n[1]", "DIE1\r\nREVID\r\n[0]"})},
        {"Test Mode 4", 21, 3,
         named({"_", "_", "_", "_", "DISABLE\r\nGICL\r\n[3]", "DISABLE\r\nGICL\r\n[2]", "DISABLE\r\nGICL\r\n[1]",
                "DISABLE\r\nGICL\r\n[0]"})},
        {"Test Mode 5", 22, 0,
         named({"DIE2\r\nCOMERR\r\nCNT[3]", "DIE2\r\nCOMERR\r\nCNT[2]", "DIE2\r\nCOMERR\r\nCNT[1]",
                "DIE2\r\nCOMERR\r\nCNT[0]", "DIE1\r\nCOMERR\r\nCNT[3]", "DIE1\r\nCOMERR\r\nCNT[2]",
                "DIE1\r\nCOMERR\r\nCNT[1]", "DIE1\r\nCOMERR\r\nCNT[0]"})},
        {"ATB1", 20, 1,
         named({"_", "_", "_", "DIE1\r\nAMUX\r\nSEL[4]", "DIE1\r\nAMUX\r\nSEL[3]", "DIE1\r\nAMUX\r\nSEL[2]",
                "DIE1\r\nAMUX\r\nSEL[1]", "DIE1\r\nAMUX\r\nSEL[0]"})},
        {"ATB2", 20, 2,
         named({"_", "_", "_", "DIE2\r\nAMUX\r\nSEL[4]", "DIE2\r\nAMUX\r\nSEL[3]", "DIE2\r\nAMUX\r\nSEL[2]",
                "DIE2\r\nAMUX\r\nSEL[1]", "DIE2\r\nAMUX\r\nSEL[0]"})},
        {"DMUX", 20, 3,
         named({"DIE2\r\nDMUX[3]", "DIE2\r\nDMUX[2]", "DIE2\r\nDMUX[1]", "DIE2\r\nDMUX[0]", "DIE1\r\nDMUX[3]",
                "DIE1\r\nDMUX[2]", "DIE1\r\nDMUX[1]", "DIE1\r\nDMUX[0]"})},
        {"Fuse State Die1", 26, 0, fuseState},
        {"Fuse Addr Die1", 26, 1, fuseAddr},
        {"Fuse Data Die1", 26, 2, fuseData},
        {"Fuse Mirror Addr Die1", 26, 3, fuseMirror},
        {"Fuse Margin Die1", 27, 0, fuseMargin},
        {"Fuse Blow DAC Die1", 27, 1, fuseBlow},
        {"Fuse Lock Die1", 27, 2, spares()},
        {"Fuse Sec Ded Die1", 27, 3, spares()},
        {"Fuse Raw Data0 Die1", 28, 0, raw[0]},
        {"Fuse Raw Data1 Die1", 28, 1, raw[1]},
        {"Fuse Raw Data2 Die1", 28, 2, raw[2]},
        {"Fuse Raw Data3 Die1", 28, 3, raw[3]},
        // Die 2 shows die 1's captions.
        {"Fuse State Die2", 29, 0, fuseState},
        {"Fuse Addr Die2", 29, 1, fuseAddr},
        {"Fuse Data Die2", 29, 2, fuseData},
        {"Fuse Mirror Addr Die2", 29, 3, fuseMirror},
        {"Fuse Margin Die2", 30, 0, fuseMargin},
        {"Fuse Blow DAC Die2", 30, 1, fuseBlow},
        {"Fuse Lock Die2", 30, 2, spares()},
        {"Fuse Sec Ded Die2", 30, 3, spares()},
        {"Fuse Raw Data0 Die2", 31, 0, raw[0]},
        {"Fuse Raw Data1 Die2", 31, 1, raw[1]},
        {"Fuse Raw Data2 Die2", 31, 2, raw[2]},
        {"Fuse Raw Data3 Die2", 31, 3, raw[3]},
    };
}

// Twenty-four sources, at positions 0..23, which fit the five select cells 0..4 of an ATB row;
// those cells can hold up to 31.
const QStringList kAtbEntries = {
    "Disabled", "Vpre5v_div2_1", "Vref_bg_1", "Vref_ptat_1", "Vref_1p0_ub_1", "Vref_1p0v_1", "Gndref_1", "Ibias_bg1",
    "Vpre5v_div2_2", "Vref_bg_2", "Vref_ptat_2", "Vref_1p0_ub_2", "Vref_1p0v_2", "Gndref_2", "Ibias_bg2", "Vreg5v_div2",
    "vdig_1p5", "vana_1p5v", "Vrtf_1p5v", "die_temp195c reference voltage", "isns_oc_th", "isns_sc_th", "desat_th",
    "V5wrtVEE (on CLAMP pin)"};

// Nine entries, at positions 0..8 in DMUX cells 0..3; entry 0 is the start choice and leaves the
// cells untouched.
const QStringList kDie1Dmux = {
    "Select Signal",
    "MISO: Digital Input Pins XOR | AOUT: Digital Input Pins XOR",
    "MISO: Oscillator divided by 32 | AOUT: NC13 pin test-mode comp",
    "MISO: Digital supply POR | AOUT: Analog supply POR",
    "MISO: VSUP over-voltage comp | AOUT: VSUP under-voltage comp",
    "MISO: VDD over-voltage comp | AOUT: VDD under-voltage comp",
    "MISO: DIE1 over-temp shutdown | AOUT: GICL supply POR",
    "MISO: DIE1 GICL data rcvr | AOUT: DIE1 GICL VGE monitor rcvr",
    "MISO: DIE1 GICL data rcvr | AOUT: DIE1 ring oscillator output"};

// Sixteen entries, which use every value that DMUX cells 4..7 can hold.
const QStringList kDie2Dmux = {
    "Select Signal",
    "TSENSEA: VGE mon low thresh | FSISO: VGE mon high thresh",
    "TSENSEA: DIE2 ring oscillator output | FSISO: Oscillator div by 32",
    "TSENSEA: Digital supply POR | FSISO: -",
    "TSENSEA: Analog supply POR | FSISO: -",
    "TSENSEA: GICL supply POR | FSISO: -",
    "TSENSEA: DIE2 ovr-tmp shutdn ls | FSISO: DIE2 ovr-tmp shutdn hs",
    "TSENSEA: DIE2 GICL data rcvr | FSISO: DIE2 GICL data rcvr sync",
    "TSENSEA: VCCREG under-volt comp | FSISO: VCC_OV XOR VCC_UVB",
    "TSENSEA: VREF under-volt comp | FSISO: VEE under-volt comp",
    "TSENSEA: Over-current comp | FSISO: Short-circuit comp",
    "TSENSEA: Desaturation comp | FSISO: Active-clamp detection comp",
    "TSENSEA: HS gate en (post dt) | FSISO: LS gate en (post dt)",
    "TSENSEA: (FSISO pin) XOR (FSISO pin test-mode comp) | FSISO: -",
    "TSENSEA: DIE2 GICL PWM rcvr | FSISO: -",
    "TSENSEA: Die2 response data | FSISO: DATA GI output"};

// A list that presets selector cells: entry n puts n into `cells` (lowest first) after
// clearing `clearMask`. Entry 0 is selected at start without touching the cells.
regrows::FieldSpec selector(const char* key, const char* title, int row, std::vector<int> cells, std::uint32_t clearMask,
                            const QStringList& entries, bool inRowBox)
{
    regrows::FieldSpec f;
    f.key = QString::fromLatin1(key);
    f.title = QString::fromLatin1(title);
    f.row = row;
    f.cells = std::move(cells);
    f.clearMask = clearMask;
    f.entries = regrows::FieldBinding::Positional(std::vector<QString>(entries.begin(), entries.end()));
    // The start entry leaves the cells as they were read, so opening the form does not preset a
    // selector.
    f.initialSetsCells = false;
    f.inRowBox = inRowBox;
    return f;
}
} // namespace

regrows::FormSpec TestModeForm()
{
    regrows::FormSpec form;
    form.formId = 5003;
    // rows() builds the table anew on each call, so it is kept in a local for the loop.
    const std::vector<TestRow> table = rows();
    for (int r = 0; r < int(table.size()); ++r) {
        const TestRow& t = table[std::size_t(r)];
        // The captions are reversed so that cell 0 gets bit 0's name: in Test Mode 1, "GICL" (bit
        // 7) goes to cell 7 and the spare goes to cell 0. The page is then ORed in shifted left by
        // 16, so page 2 adds 0x20000 to both words.
        regrows::RowSpec row = gate24::RegisterRow(QStringLiteral("TM%1").arg(r), QString::fromLatin1(t.title), t.address,
                                                   std::vector<QString>(t.captions.rbegin(), t.captions.rend()));
        // The page of the register in data bits 9..8; no value label.
        *row.readWord |= std::uint32_t(t.page) << 16;
        *row.writeWord |= std::uint32_t(t.page) << 16;
        row.valueFormat.clear();
        // Rows are appended in table order, which keeps each row's index equal to its table
        // position.
        form.rows.push_back(row);
    }
    // The two DMUX lists share row 7, die 1 in cells 0..3 and die 2 in cells 4..7. Their clear
    // mask is 0, so choosing one leaves the other die's cells as they are. The ATB lists clear
    // 0xE0, which is spare cells 5..7 above their five select cells.
    form.fields = {
        selector("DIE1_DMUX", "Die1 DMUX Test Bus Signal Selections", DmuxRow, {0, 1, 2, 3}, 0, kDie1Dmux, false),
        selector("DIE2_DMUX", "Die2 DMUX Test Bus Signal Selections", DmuxRow, {4, 5, 6, 7}, 0, kDie2Dmux, false),
        selector("ATB1", "", AtbRow1, {0, 1, 2, 3, 4}, 0xE0, kAtbEntries, true),
        selector("ATB2", "", AtbRow2, {0, 1, 2, 3, 4}, 0xE0, kAtbEntries, true),
    };
    // A single command button, which sends the one passcode frame kPasscodeFrame.
    regrows::CommandSpec passcode;
    passcode.group = QStringLiteral("Test Mode Passcode");
    passcode.caption = QStringLiteral("Send Passcode");
    passcode.key = QStringLiteral("Passcode");
    passcode.words = {kPasscodeFrame};
    form.commands.push_back(passcode);
    return form;
}

} // namespace jorvane
