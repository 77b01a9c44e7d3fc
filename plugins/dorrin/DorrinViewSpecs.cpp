/*
 * Builds the declarative FormSpec for each Dorrin view: rows of bit cells with their read and
 * write words, fields (radio groups and lists) that write a code into a row's cells, hex fields,
 * notes, and command buttons. The helpers in the anonymous namespaces make register rows,
 * read-only flag rows, radio and list fields, commands and the caption banks shared by several
 * views. Each public ...ViewSpec function puts these together and returns the spec by value, and
 * the view classes hand it to CDorrinBaseView. A field's cells are indexes into its row's
 * captions, so caption order and cell numbers must change together. Each view gets its own form
 * id.
 */
#include "DorrinViewSpecs.h"

#include "DorrinWord.h"
#include "FieldBinding.h"
#include "LabelTable.h"
#include "RowModel.h"
#include "SpeModeCommands.h"
#include "SpecBuilders.h"

#include <initializer_list>
#include <utility>

using namespace regrows;

namespace dorrin {

namespace {

// Texts: a null pointer gives a null caption, a hidden cell.
using templatea::Captions;
using templatea::Numbered;
using templatea::Texts;
using templatea::operator+;

// Label-table text by index; gives the "> Seq" step names and the entries of several lists.
QString L(int index) { return LabelTable::Text(index); }

// A read/write register row whose words both come from `reg`. Only a seqLabel of 0 or more adds
// the Seq button and its step name. The default of -1 leaves the row without one, as in
// RamViewSpec and TmViewSpec.
RowSpec RegisterRow(const char* key, const char* title, int reg, Captions captions, int seqLabel = -1)
{
    RowSpec r;
    r.key = QString::fromLatin1(key);
    r.title = QString::fromLatin1(title);
    r.captions = std::move(captions);
    // Buttons are bit flags, so the Seq button below is OR-ed in rather than assigned.
    r.buttons = ReadButton | WriteButton;
    r.readWord = ReadWord(reg);
    // A caller may still clear the write word after this returns; TmViewSpec does so for the
    // passcode row.
    r.writeWord = WriteWord(reg);
    if (seqLabel >= 0) {
        r.buttons |= SeqButton;
        r.seqName = L(seqLabel);
    }
    return r;
}

// A bank of device flags: read-only cells with a Read of their own.
RowSpec FlagRow(const char* key, const char* title, std::uint32_t flagsWord, Captions captions)
{
    // Only a read word is set, never a write word, and the Read button is the only button. Mask()
    // is taken after the captions are assigned, the same order RamViewSpec keeps for its read-only
    // row.
    RowSpec r;
    r.key = QString::fromLatin1(key);
    r.title = QString::fromLatin1(title);
    r.captions = std::move(captions);
    r.readOnlyMask = r.Mask();
    r.buttons = ReadButton;
    r.readWord = flagsWord;
    return r;
}

// One radio choice: its caption and the code the radio writes into the field's cells.
struct Option
{
    const char* text;
    std::uint32_t code;
};

// Radios that set cells to a pattern; they only edit cells and never follow them.
FieldSpec Radios(const QString& key, const QString& title, int row, std::vector<int> cells,
                 std::initializer_list<Option> options, int initial = 0)
{
    // Every entry gets false as its third member. An empty `options` list is allowed: LinViewSpec,
    // Can01ViewSpec and ModeViewSpec pass one and then fill `entries` themselves.
    FieldSpec f;
    f.kind = FieldSpec::Kind::Radio;
    f.key = key;
    f.title = title;
    f.row = row;
    f.cells = std::move(cells);
    for (const Option& o : options)
        f.entries.push_back({QString::fromLatin1(o.text), o.code, false});
    f.initial = initial;
    return f;
}

// A button of its own; `id` >= 0 marks an action the view carries out itself.
CommandSpec Command(const QString& group, const char* caption, const char* key, Words words, int id = -1)
{
    // An empty `words` sends nothing on its own. Every button built with an id of 0 or more here
    // has empty words, and the view's RunCommand acts on that id.
    CommandSpec c;
    c.group = group;
    c.caption = QString::fromLatin1(caption);
    c.key = QString::fromLatin1(key);
    c.words = std::move(words);
    c.id = id;
    return c;
}

// The same with a "> Seq" beside it that records `word` under the step name.
CommandSpec Recorded(CommandSpec c, int seqLabel, std::uint32_t word)
{
    // Every caller passes the same word that is in the command's `words`, so the recorded step
    // repeats what the button sends.
    c.seqName = L(seqLabel);
    c.seqValue = RowModel::Hex(word);
    return c;
}

// "%1" in the text replaced by the channel number; texts without one ("Unused") stay.
QString Arg(const char* text, int n)
{
    // QString::arg prints a warning when the text has no place marker, so those texts are returned
    // as they are. For example, Arg("CAN%1H Short to Gnd", 1) gives "CAN1H Short to Gnd".
    const QString t = QString::fromLatin1(text);
    return t.contains(QLatin1String("%1")) ? t.arg(n) : t;
}

// --- Flag banks ------------------------------------------------------------------------------

Captions RegulatorBank()
{
    // Twenty-four captions for the all-flags page. The last four are null and give hidden cells.
    // The texts are shorter than those of the Regulator view's own flag row.
    return Texts({"VBATP over voltage", "VBATP under voltage", "VBATP Fail POR", "CAN5V over current",
                  "CAN5V under voltage", "CAN5V thermal shutdwn", "VAUX Over current", "VAUX under voltage",
                  "VAUX over voltage", "VDD UV > 100ms", "VDD under voltage", "VDD over voltage", "IDD Over Cur Nrm",
                  "IDD Over Cur LPM", "VPRE Boosted", "VPRE Thermal shutdwn", "VPRE Under voltage",
                  "VPRE Over voltage", "VPRE Over current", "VPRE IPFF", nullptr, nullptr, nullptr, nullptr});
}

Captions ModeBank(const char* safebCaption)
{
    // Ten captions. Only the ninth comes from the caller, so the Mode view and the all-flags page
    // can wrap "SAFEb activated" differently.
    return Texts({"WDI pin status 0", "WDI pin status 1", "WDI mode", "FSM State 0", "FSM State 1", "FSM State 2",
                  "FSM State 3", "FSM State 4", safebCaption, "WD Int at 50% Flash"});
}

Captions InterruptBank()
{
    // Sixteen captions. The nulls hide cells 3, 4 and 12, the same cells InterruptViewSpec hides
    // in its longer-texted flag row.
    return Texts({"VPRE thermal warning", "SAFEb SPI res mismatch", "RESETb low < 100ms", nullptr, nullptr,
                  "RESET request", "RESETb high", "INT Request", "WDog refresh failure", "Multiple Resets",
                  "RESETb low > 100ms", "VDD low reset", nullptr, "SPI wakeup", "Force Wake Up",
                  "Interrupt service timeout"});
}

Captions CanBank(int n)
{
    // Sixteen captions with the channel number filled in. CanBank(1) starts "CAN 1 OC", has "CAN1H
    // Short to Gnd" at cell 8, and keeps its three "Unused" cells unchanged.
    Captions out;
    for (const char* t : {"CAN %1 OC", "BUS %1 Dom clamp", "TxD %1 Dom", "RxD %1 High", "RxD %1 Low",
                          "CAN %1 Over Temp", "Unused", "CAN %1 Wakeup", "CAN%1H Short to Gnd", "Unused",
                          "CAN%1H Short to VBat", "CAN%1L Short to Gnd", "Unused", "CAN%1L Short to VBat", "CAN %1 F",
                          "CAN %1 UF"})
        out.push_back(Arg(t, n));
    return out;
}

// Two LIN channels; the second channel's first caption has two blanks before "clamp".
Captions LinBank(int first)
{
    // Eight captions per channel, sixteen in all. LinBank(2) gives "LIN 2 Bus Dom clamp" at cell 0
    // and "LIN 3 Bus Dom  clamp" at cell 8.
    Captions out;
    for (int ch : {first, first + 1}) {
        out.push_back(Arg(ch == first ? "LIN %1 Bus Dom clamp" : "LIN %1 Bus Dom  clamp", ch));
        for (const char* t : {"TxD %1 Dom", "RxD %1 High", "RxD %1 Low", "LIN %1 Over Temp", "Unused",
                              "LIN %1 Wake up", "Unused"})
            out.push_back(Arg(t, ch));
    }
    return out;
}

// --- LIN views ---------------------------------------------------------------------------

FormSpec LinViewSpec(int formId, int first, bool lpmCells, int reg, int seqLabel, std::vector<QString> notes)
{
    // Five register cells per channel (J2602, slew 0 and 1, mode 0 and 1), in channel order. The
    // LIN 0/1 view also gets two LPM cells, at 10 and 11, so its row has twelve cells and the LIN
    // 2/3 row ten.
    FormSpec spec = FormSpec::Empty(formId);
    Captions cells;
    for (int ch : {first, first + 1})
        for (const char* t : {"LIN %1 J2602", "LIN %1 Slew Rate 0", "LIN %1 Slew Rate 1", "LIN %1 Mode 0", "LIN %1 Mode 1"})
            cells.push_back(Arg(t, ch));
    if (lpmCells) {
        cells.push_back(Arg("LIN %1 LPM", first));
        cells.push_back(Arg("LIN %1 LPM", first + 1));
    }
    const QString title = QStringLiteral("LIN %1/%2 Register").arg(first).arg(first + 1);
    // The titles are built with QString::arg, and RegisterRow and FlagRow take const char*, so
    // both rows are made with an empty title and titled afterwards.
    spec.rows.push_back(RegisterRow("REG", "", reg, cells, seqLabel));
    spec.rows[0].title = title;
    spec.rows.push_back(FlagRow("FLAGS", "", FlagsReadWord(reg), LinBank(first)));
    spec.rows[1].title = QStringLiteral("LIN %1 and %2 Flags").arg(first).arg(first + 1);
    // The second channel's cells start at base 5. For LIN 1 the slew radios write cells 6 and 7
    // and the mode radios cells 8 and 9.
    for (int i = 0; i < 2; ++i) {
        const int ch = first + i;
        const int base = 5 * i;
        spec.fields.push_back(Radios(QStringLiteral("LIN%1SLEW").arg(ch), QStringLiteral("LIN %1 Slew Rate").arg(ch), 0,
                                     {base + 1, base + 2},
                                     {{"Slew rate for 20kbit/s baud rate", 0},
                                      {"Slew rate for 10kbit/s baud rate", 1},
                                      {"Slew rate for fast baud rate", 2},
                                      {"Slew rate for fast baud rate", 3}}));
        FieldSpec mode = Radios(QStringLiteral("LIN%1MODE").arg(ch), QStringLiteral("LIN %1 Mode").arg(ch), 0,
                                {base + 3, base + 4}, {});
        // The mode entries are assigned directly so their captions can carry the channel number.
        // Code 1 is not offered, and code 3 sets both mode cells.
        mode.entries = {{Arg("LIN %1 disabled, wake up capability disabled", ch), 0},
                        {Arg("LIN %1 disabled, wake up capability enabled", ch), 2},
                        {Arg("LIN %1 Transmit Receive mode", ch), 3}};
        spec.fields.push_back(mode);
    }
    spec.notes = std::move(notes);
    return spec;
}

// --- RAM views ---------------------------------------------------------------------------

FormSpec RamViewSpec(int formId, int reg, const char* title, const char* hexCaption)
{
    // Row 0 is the 24-cell register, with Read and Write but no Seq button. Row 1 is a read-only
    // row of 24 cells with no buttons and no words.
    FormSpec spec = FormSpec::Empty(formId);
    RowSpec edit = RegisterRow("RAM", title, reg, Numbered(QString(), 24));
    edit.paintRow = 1; // a Read shows beside the edited value, not over it
    spec.rows.push_back(edit);
    RowSpec read;
    read.key = QStringLiteral("READ");
    read.title = QStringLiteral("Read Value");
    read.captions = Numbered(QString(), 24);
    read.readOnlyMask = read.Mask();
    spec.rows.push_back(read);
    spec.hexFields.push_back({QStringLiteral("HEX"), QString::fromLatin1(hexCaption), 0, 6});
    return spec;
}

} // namespace

// --- The views -----------------------------------------------------------------------------

FormSpec AmuxViewSpec()
{
    // The only view here that sets markerFile. Cells 0 to 2 have null captions and stay hidden, so
    // MUX 0 to 5 sit in cells 3 to 8, the six cells the selection list writes.
    FormSpec spec = FormSpec::Empty(2014);
    spec.markerFile = MarkerFile();
    spec.rows.push_back(RegisterRow("REG", "AMUX Register", 0x06,
                                    Texts({nullptr, nullptr, nullptr, "MUX 0", "MUX 1", "MUX 2", "MUX 3", "MUX 4", "MUX 5"}),
                                    LabelTable::AmuxRegWrite));
    FieldSpec list;
    list.key = QStringLiteral("AMUX");
    list.title = QStringLiteral("AMUX output selection");
    list.note = QStringLiteral("AMUX = Pin 16");
    list.row = 0;
    list.cells = {3, 4, 5, 6, 7, 8};
    // The sense inputs 1 to 5 have channel codes of their own; the rest are their label's index.
    const std::pair<int, std::uint32_t> always[] = {
        {LabelTable::AllFunctionsDisabled, 0}, {1, 1}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 11},
        {LabelTable::VoltageAtVbatsns, 18}, {LabelTable::TempSensor, 19},
    };
    // The nine always-offered entries, with false as third member. Assuming code bit i goes to
    // cells[i], VoltageAtVbatsns with code 18 (binary 010010) sets cells 4 and 7.
    for (const auto& [label, code] : always)
        list.entries.push_back({L(label), code, false});
    // Channel 25 has a code but is never offered.
    for (int label = LabelTable::FirstTestChannel; label <= LabelTable::LastChannel; ++label)
        if (label != LabelTable::TestMuxCan1)
            list.entries.push_back({L(label), std::uint32_t(label), true});
    list.initialSetsCells = false; // the first entry is shown, the cells start clear
    spec.fields.push_back(list);
    return spec;
}

FormSpec Can01ViewSpec()
{
    // Thirteen cells; cells 5 to 7 are null and hidden, so CAN 1's bits start at cell 8.
    FormSpec spec = FormSpec::Empty(2018);
    spec.rows.push_back(RegisterRow("REG", "CAN Register", 0x0B,
                                    Texts({"CAN 0 INT", "CAN 0 Mode 0", "CAN 0 Mode 1", "CAN 0 wake up 1 / 3",
                                           "CAN 0 CMFB enable", nullptr, nullptr, nullptr, "CAN 1 INT", "CAN 1 Mode 0",
                                           "CAN 1 Mode 1", "CAN 1 wake up 1 / 3", "CAN 1 CMFB enable"}),
                                    LabelTable::Can01RegWrite));
    spec.rows.push_back(FlagRow("CAN0FLAGS", "CAN 0 Flags", FlagsReadWord(0x0B), CanBank(0)));
    // Both flag rows read register 0x0B. Only the second FlagsReadWord argument tells the CAN 1
    // bank's read word apart from CAN 0's.
    spec.rows.push_back(FlagRow("CAN1FLAGS", "CAN 1 Flags", FlagsReadWord(0x0B, true), CanBank(1)));
    // The mode radios write cells 1 and 2 for CAN 0 and cells 9 and 10 for CAN 1, that is 8n+1 and
    // 8n+2.
    for (int n = 0; n < 2; ++n) {
        FieldSpec mode = Radios(QStringLiteral("CAN%1MODE").arg(n), QStringLiteral("CAN %1 Mode selection").arg(n), 0,
                                {8 * n + 1, 8 * n + 2}, {});
        mode.entries = {{Arg("CAN %1 interface in sleep mode, CAN %1 wake up disabled", n), 0},
                        {Arg("CAN %1 interface in receive only mode, CAN %1 driver disabled", n), 1},
                        {Arg("CAN %1 interface in sleep mode, CAN %1 wake up enabled", n), 2},
                        {Arg("CAN %1 interface in transmit and receive mode", n), 3}};
        spec.fields.push_back(mode);
    }
    spec.notes = {QStringLiteral("TxD_C0 = Pin 31"), QStringLiteral("RxD_C0 = Pin 32"), QStringLiteral("TxD_C1 = Pin 10"),
                  QStringLiteral("RxD_C1 = Pin 12")};
    return spec;
}

FormSpec InitViewSpec()
{
    // Twenty-four cells, with every caption shown.
    FormSpec spec = FormSpec::Empty(2017);
    spec.rows.push_back(RegisterRow(
        "REG", "INIT Register", 0x03,
        Texts({"Unused", "VAUX Tracker", "VAUX 3 / 5", "VDD Reset Timer 0", "VDDL Reset Timer 1", "VDDL Reset 0",
               "VDDL Reset 1", "VPRE disable", "WDN / WIN", "WD SPI 0", "WD SPI 1", "WD SAFEb 0", "WD SAFEb 1",
               "MCU OC Timer", "MCU OC", "WD to INT", "SAFEb 0", "SAFEb 1", "SAFEb 2", "INTb Flash", "INTb width",
               "INTb pulse", "AMUX hardwire", "LPM with RND"}),
        LabelTable::InitRegWrite));
    // Every INIT radio goes on row 0 with initial 0. Only the cells and the options differ from
    // one call to the next.
    auto add = [&spec](const char* key, const char* title, std::vector<int> cells, std::initializer_list<Option> options) {
        spec.fields.push_back(Radios(QString::fromLatin1(key), QString::fromLatin1(title), 0, std::move(cells), options));
    };
    // VAUX offers codes 0, 2 and 3, so code 1 is never written to cells 1 and 2.
    add("VAUX", "VAUX", {1, 2}, {{"VAUX = 3.3 V", 0}, {"VAUX = 5 V", 2}, {"VAUX Tracking (5 V)", 3}});
    add("VDDRSTD", "VDDrstD", {3, 4}, {{"1ms", 0}, {"5ms", 1}, {"10ms (Default)", 2}, {"20ms", 3}});
    add("VDDLRST", "VDDLrst", {5, 6},
        {{"Reset at 0.9VDD", 0}, {"INT at 0.9VDD, Reset at 0.7VDD", 1}, {"Reset at 0.7VDD", 2}, {"Reset at 0.9VDD", 3}});
    add("VPRE", "VPRE", {7}, {{"Enabled", 0}, {"Disabled", 1}});
    add("WDREFRESH", "Watchdog refresh", {8},
        {{"Watchdog is TIME OUT, refresh can occur at anytime", 0},
         {"Watchdog is WINDOW, refresh must occur in second half of window", 1}});
    add("WDMODE", "WD Refresh mode", {9, 10}, {{"Simple", 0}, {"Enhanced 1", 1}, {"Enhanced 2", 2}, {"Enhanced 3", 3}});
    add("WDSAFEB", "WD SAFEb", {11, 12},
        {{"SAFEb terminal is set low at the time of the RESET terminal low activation", 0},
         {"SAFEb terminal is set low at the second consecutive RESET pulse", 1},
         {"SAFEb terminal is set low at the third consecutive time RESET pulse", 2},
         {"SAFEb terminal is set low at the fifth consecutive time RESET pulse", 3}});
    add("MCUOC", "MCU OC, OC Timer (in LPM VDD ON mode)", {13, 14},
        {{"No WD - VDD over current has no effect", 0},
         {"No WD - VDD overcurrent has no effect", 1},
         {"No WD - VDD current > VDD OC threshold time wake up event", 2},
         {"WD required, VDD OC not monitored", 0},
         {"WD required, VDD OC not monitored", 1},
         {"VDD OC threshold per timer", 2}});
    add("WDTOINT", "WD to INT", {15},
        {{"Function disabled", 0},
         {"INT source read must occur before the remaining of the current WD period plus 2 complete WD periods.", 1}});
    // Three cells hold the SAFEb code. "B3" (code 4, binary 100) sets cell 18 only, and "A" (code
    // 7) sets cells 16, 17 and 18.
    add("SAFEB", "SAFEb", {16, 17, 18},
        {{"Function disabled (Watchdog Inhibit mode)", 0}, {"B3", 4}, {"B2", 5}, {"B1", 6}, {"A", 7}});
    // Sits in the register row's group ("INIT Register"). It has no words, so the view acts on its
    // GotoInitAndInit id.
    spec.commands.push_back(Command(spec.rows[0].title, "Goto Init + Init", "GOTOINIT", {}, GotoInitAndInit));
    return spec;
}

FormSpec InterruptViewSpec()
{
    FormSpec spec = FormSpec::Empty(2012);
    spec.rows.push_back(RegisterRow(
        "REG", "Interrupt Register", 0x08,
        Texts({"Vmon", "CAN0 failure", "CAN1 failure", "SAFEb", "LIN0", "LIN1", "LIN2", "LIN3", "MCU Req"}),
        LabelTable::InterruptRegWrite));
    // Sixteen flag cells, with 3, 4 and 12 hidden as in InterruptBank.
    spec.rows.push_back(FlagRow("FLAGS", "Interrupt Flags", FlagsReadWord(0x08),
                                Texts({"VPRE thermal warning", "SAFEb SPI resistor mismatch", "RESETb low < 100ms",
                                       nullptr, nullptr, "RESET request", "RESETb high", "INT Request",
                                       "Watchdog refresh failure", "Multiple Resets", "RESETb low > 100ms",
                                       "VDD low reset", nullptr, "SPI wakeup", "Force Wake Up",
                                       "Interrupt service timeout"})));
    spec.notes = {QStringLiteral("RESETb = Pin 11"), QStringLiteral("INTb = Pin 15"), QStringLiteral("SAFEb = Pin 26")};
    return spec;
}

FormSpec Lin01ViewSpec()
{
    // LIN 0/1: form 2019, register 0x0C, with the LPM cells and four pin notes.
    return LinViewSpec(2019, 0, true, 0x0C, LabelTable::Lin01RegWrite,
                       {QStringLiteral("TxD_L0 = Pin 12"), QStringLiteral("RxD_L0 = Pin 13"),
                        QStringLiteral("TxD_L1 = Pin 16"), QStringLiteral("RxD_L1 = Pin 17")});
}

// LIN 2/3: register 0x0D, no LPM cells and no notes, so its register row has ten cells.
FormSpec Lin23ViewSpec() { return LinViewSpec(2020, 2, false, 0x0D, LabelTable::Lin23RegWrite, {}); }

FormSpec ModeViewSpec()
{
    FormSpec spec = FormSpec::Empty(2011);
    spec.rows.push_back(RegisterRow("REG", "MODE Register", 0x09,
                                    Texts({"Rand_b 0", "Rand_b 1", "Rand_b 2", "MODE 0", "MODE 1", "MODE 2", "MODE 3",
                                           "MODE 4"}),
                                    LabelTable::ModeRegWrite));
    spec.rows.push_back(FlagRow("FLAGS", "Mode Flags", FlagsReadWord(0x09), ModeBank("SAFEb activated")));
    // Entry captions are built from code bits: any non-zero bit gives "ON".
    const auto onOff = [](std::uint32_t bit) { return bit ? QStringLiteral("ON") : QStringLiteral("OFF"); };
    // Cells 3..7 take the code: in VDD ON mode cell 7 is set and cells 6..3 are FWU, periodic
    // sense, periodic INT and watchdog; in VDD OFF mode cell 7 is clear, cells 6 and 5 set, and
    // cells 4 and 3 are FWU and periodic sense. Radios in binary order, FWU the highest bit.
    FieldSpec on = Radios(QStringLiteral("VDDON"), QStringLiteral("Low Power Mode VDD ON selection"), 0, {3, 4, 5, 6, 7},
                          {}, -1);
    // Sixteen entries; entry i has code 0x10 | i. Entry 5 (0101) gives code 0x15, which sets cells
    // 3, 5 and 7: watchdog and periodic sense ON, FWU and periodic INT OFF, and cell 7 for VDD ON.
    // Both lists start at -1 instead of the default 0.
    for (std::uint32_t i = 0; i < 16; ++i)
        on.entries.push_back({QStringLiteral("FWU %1, Periodic Sense %2, Periodic INT %3, Watchdog %4")
                                  .arg(onOff(i & 8), onOff(i & 4), onOff(i & 2), onOff(i & 1)),
                              0x10u | i, false});
    spec.fields.push_back(on);
    FieldSpec off = Radios(QStringLiteral("VDDOFF"), QStringLiteral("Low Power Mode VDD OFF selection"), 0,
                           {3, 4, 5, 6, 7}, {}, -1);
    // Four entries with code 0x0C | i, so cells 5 and 6 are always set and cell 7 clear. Entry 2
    // gives 0x0E, which sets cells 4, 5 and 6: FWU ON, periodic sense OFF.
    for (std::uint32_t i = 0; i < 4; ++i)
        off.entries.push_back(
            {QStringLiteral("FWU %1, Periodic Sense %2").arg(onOff(i & 2), onOff(i & 1)), 0x0Cu | i, false});
    spec.fields.push_back(off);

    // The word sent and the word recorded as the step are the same.
    spec.commands.push_back(Recorded(Command(QStringLiteral("Wake up via SPI"), "Write", "WAKE", {0x49000010}),
                                     LabelTable::WakeOnSpiWrite, 0x49000010));
    // Not wrapped in Recorded, so this refresh has no Seq button.
    spec.commands.push_back(Command(QStringLiteral("Simple Watchdog refresh"), "WD Refresh", "WDREFRESH", {0x47000000}));
    return spec;
}

// Form 1001 edits register 0x01; RAM B below uses form 2001 and register 0x02.
FormSpec RamaViewSpec() { return RamViewSpec(1001, 0x01, "RAM A", "Ram A Hex Value"); }

FormSpec RambViewSpec() { return RamViewSpec(2001, 0x02, "RAM B", "Ram B Hex Value"); }

FormSpec ReadallflagsViewSpec()
{
    // Seven read-only flag banks. CAN 0 and CAN 1 both come from register 0x0B, told apart by
    // FlagsReadWord's second argument.
    FormSpec spec = FormSpec::Empty(2003);
    // In the order the chain reads them.
    spec.rows.push_back(FlagRow("REGULATORS", "Regulators", FlagsReadWord(0x0A), RegulatorBank()));
    spec.rows.push_back(FlagRow("MODE", "Mode", FlagsReadWord(0x09), ModeBank("SAFEb activ-\r\nated")));
    spec.rows.push_back(FlagRow("INTERRUPT", "Interrupt", FlagsReadWord(0x08), InterruptBank()));
    spec.rows.push_back(FlagRow("CAN0", "CAN 0", FlagsReadWord(0x0B), CanBank(0)));
    spec.rows.push_back(FlagRow("CAN1", "CAN 1", FlagsReadWord(0x0B, true), CanBank(1)));
    spec.rows.push_back(FlagRow("LIN01", "LIN 0 and 1", FlagsReadWord(0x0C), LinBank(0)));
    spec.rows.push_back(FlagRow("LIN23", "LIN 2 and 3", FlagsReadWord(0x0D), LinBank(2)));
    // No words; the view carries out ReadAllFlags itself.
    spec.commands.push_back(Command(QStringLiteral("All Banks"), "Read All Flags", "READALL", {}, ReadAllFlags));
    return spec;
}

FormSpec RegulatorViewSpec()
{
    FormSpec spec = FormSpec::Empty(2010);
    // Cells 1, 2 and 5 are hidden. "\r\n" in a caption breaks it onto two lines.
    spec.rows.push_back(RegisterRow("REG", "Regulator Register", 0x0A,
                                    Texts({"VDD Off enable", nullptr, nullptr, "CAN5V Bit 0", "CAN5V Bit 1", nullptr,
                                           "VAUX\r\nBit 0", "VAUX\r\nBit 1"}),
                                    LabelTable::RegulatorRegWrite));
    spec.rows.push_back(FlagRow(
        "FLAGS", "Regulator Flags", FlagsReadWord(0x0A),
        Texts({"VBATP over voltage", "VBATP under voltage", "VBATP Fail POR", "CAN5V over current",
               "CAN5V under voltage", "CAN5V thermal shut\r\ndown", "VAUX Over current", "VAUX under voltage",
               "VAUX over voltage", "VDD UV > 100ms", "VDD under voltage", "VDD over voltage",
               "IDD Over current Normal", "IDD Over current LPM", "VPRE Boosted", "VPRE Thermal shut\r\ndown",
               "VPRE Under voltage", "VPRE Over voltage", "VPRE Over current", "VPRE IPFF", nullptr, nullptr, nullptr,
               nullptr})));
    // The VAUX radios write cells 6 and 7. Code 3, for example, sets both cells and picks the 25us
    // blanking.
    spec.fields.push_back(Radios(
        QStringLiteral("VAUX"), QStringLiteral("VAUX"), 0, {6, 7},
        {{"Regulator OFF", 0},
         {"Regulator ON, UV, OC and OV monitoring not reported.  Vaux disabled in case of OC or UV detected after 1.0ms blanking time", 1},
         {"Regulator ON, UV, OC and OV monitoring flags active.  Vaux disabled in case of OC or UV detected after 1.0ms blanking time", 2},
         {"Regulator ON, UV, OC and OV monitoring flags active.  Vaux disabled in case of OC or UV detected after 25us blanking time", 3}}));
    // The CAN 5V radios write cells 3 and 4 with codes 0 to 3.
    spec.fields.push_back(Radios(
        QStringLiteral("CAN5V"), QStringLiteral("CAN 5V"), 0, {3, 4},
        {{"Regulator OFF", 0},
         {"Regulator ON, Thermal protection active.  UV and OC monitoring flags not reported.", 1},
         {"Regulator ON, Thermal protection active.  UV and OC monitoring flags active", 2},
         {"Regulator ON, Thermal protection active.  UV and OC monitoring flags active.  CAN5V disabled in case OC or UV detected after 25us blanking time.", 3}}));
    return spec;
}

FormSpec FuseViewSpec()
{
    // Nine fuse rows of eight captions each. Row n becomes FUSE n.
    static const char* const captions[9][8] = {
        {"NonFuse", "Lock", "Parity", "Iref[0]", "Iref[1]", "Iref[2]", "Iref[3]", "Iref[4]"},
        {"BG[0]", "BG[1]", "BG[2]", "BG[3]", "Vaux[0]", "Vaux[1]", "Vaux[2]", "Vaux[3]"},
        {"Slope Vpre R[0]", "Slope Vpre R[1]", "Slope Vpre I[0]", "Slope Vpre I[1]", "L01 TxRx LPM", "CAN0 INIT",
         "ILIM CANL[0]", "ILIM CANL[1]"},
        {"ILIM CANL[2]", "ILIM CANH[0]", "ILIM CANH[1]", "ILIM CANH[2]", "CAN0 RCVR[0]", "CAN0 RCVR[1]",
         "CAN0 RCVR[2]", "CAN0 RCVR[3]"},
        {"CAN1 RCVR[0]", "CAN1 RCVR[1]", "CAN1 RCVR[2]", "CAN1 RCVR[3]", "CAN0 RES[0]", "CAN0 RES[1]", "CAN0 RES[2]",
         "CAN1 RES[0]"},
        {"CAN1 RES[1]", "CAN1 RES[2]", "CLK[0]", "CLK[1]", "CLK[2]", "CLK[3]", "CLK[4]", "Burn In"},
        {"WAFER [0]", "WAFER [1]", "WAFER [2]", "WAFER [3]", "WAFER [4]", "DIE[0]", "DIE[1]", "DIE[2]"},
        {"DIE[3]", "DIE[4]", "DIE[5]", "DIE[6]", "DIE[7]", "DIE[8]", "DIE[9]", "DIE[10]"},
        {"Spare", "SMPS Lightload", "Safe Pulse", "VDD 3.3V", "4", "5", "6", "7"},
    };
    // The same addresses TmViewSpec uses for its Fuse State, Fuse Data and Fuse Mirror frames.
    constexpr int kControl = 0x38, kData = 0x3A, kSelect = 0x3B;
    FormSpec spec = FormSpec::Empty(3207);
    for (int n = 0; n < 9; ++n) {
        Captions cells;
        for (const char* caption : captions[n])
            cells.push_back(QString::fromLatin1(caption));
        // Each row is the data register with its own step label, Fuse0RegWrite + n, so the label
        // table needs nine consecutive fuse labels. Key and title are replaced because they need
        // the row number.
        RowSpec fuse = RegisterRow("", "", kData, cells, LabelTable::Fuse0RegWrite + n);
        fuse.key = QStringLiteral("FUSE%1").arg(n);
        fuse.title = QStringLiteral("FUSE %1").arg(n);
        // The fuse is selected through the index register, then read or written as data.
        fuse.readPrefix = {WriteWord(kSelect, std::uint32_t(n))};
        // A write first writes the control register, then selects fuse n. The read prefix only
        // selects.
        fuse.writePrefix = {WriteWord(kControl, 0x38), WriteWord(kSelect, std::uint32_t(n))};
        spec.rows.push_back(fuse);
    }
    const QString group = QStringLiteral("Fuse Commands");
    // The same passcode word TmViewSpec's Send button sends.
    spec.commands.push_back(Command(group, "Send Passcode", "PASSCODE", {0x702E64B1}));
    spec.commands.push_back(Recorded(Command(group, "Burn", "BURN", {WriteWord(kControl, 0x3D)}), LabelTable::BurnFuse,
                                     WriteWord(kControl, 0x3D)));
    // Reads the control register, whose bits TmViewSpec captions FST 0 to FST 2.
    spec.commands.push_back(Command(group, "Read FST", "READFST", {ReadWord(kControl)}));
    // Writes register 0x33 (TM2 in TmViewSpec), then register 0x06 (the AMUX register in
    // AmuxViewSpec).
    spec.commands.push_back(Command(group, "Band Gap", "BANDGAP", {WriteWord(0x33, 0x40), WriteWord(0x06, 0xB8)}));
    return spec;
}

// --- Sense inputs, SPE_MODE, timers, test mode, watchdog ---------------------------------

namespace {

// The label texts from `first` to `last`, as entries whose code is their position.
std::vector<FieldEntry> LabelEntries(int first, int last)
{
    // `last` is inclusive. LabelEntries(CurrentOff, CurrentOff + 7) gives eight entries with codes
    // 0 to 7.
    std::vector<QString> texts;
    for (int i = first; i <= last; ++i)
        texts.push_back(L(i));
    return FieldBinding::Positional(texts);
}

std::vector<FieldEntry> TextEntries(std::initializer_list<const char*> texts)
{
    // A null text here would give a null caption, as Texts does for rows.
    return FieldBinding::Positional(Texts(texts));
}

// A list that writes its position into `cells` (code bit i into cells[i]).
FieldSpec CodeList(const char* key, const QString& title, std::vector<int> cells, std::vector<FieldEntry> entries,
                   int initial = 0)
{
    // Always row 0. WdrefreshViewSpec sets row to -1 afterwards for its lists, which have no
    // cells.
    FieldSpec f;
    f.kind = FieldSpec::Kind::List;
    f.key = QString::fromLatin1(key);
    f.title = title;
    f.row = 0;
    f.cells = std::move(cells);
    f.entries = std::move(entries);
    f.initial = initial;
    return f;
}

} // namespace

FormSpec SenseInputViewSpec(SenseInput which)
{
    // One row of the table below for each sense-input view. `currents` picks three cells per
    // input, starting at input `firstInput`, instead of one cell for each of sixteen inputs.
    struct Member
    {
        int formId;
        int reg;
        int seqLabel;
        bool currents;
        int firstInput;
        const char* title;
        const char* note;
    };
    // Indexed by int(which), so the order must follow the SenseInput values: SGFS, SGM0, SGM1, SGM
    // timer, tristate, wake-up, wake-up delay.
    static const Member members[] = {
        {2009, 0x0F, LabelTable::SgfsRegWrite, false, 0,
         "SG Fast Scan Register (Clear to not do a fast scan of SG inputs, hightlighted blue to enable fast scan of inputs)",
         "Default = Not enabled (clear)"},
        {2006, 0x11, LabelTable::Sgm0RegWrite, true, 0,
         "SG Metallic Current 0 (Clear to disable wetting current on, hightlighted blue for various enabled current levels)",
         "Default = 16mA (110 highlighted)"},
        {2005, 0x12, LabelTable::Sgm1RegWrite, true, 8,
         "SG Metallic Current 1 (Clear to disable wetting current on, hightlighted blue for various enabled current levels)",
         "Default = 16mA (110 highlighted)"},
        {2002, 0x13, LabelTable::SgmtRegWrite, false, 0,
         "SG Wetting Current Timer Register (Clear to keep wetting current on continuously, hightlighted blue for pulsed "
         "wetting current to sustain current)",
         "Default = Pulsed (highlighted)"},
        {2000, 0x14, LabelTable::SgtRegWrite, false, 0,
         "SG Tristate Register (Clear to untristate, highlighted blue to tristate)", "Default = tristated (highlighted)"},
        {2008, 0x0E, LabelTable::SgwuRegWrite, false, 0,
         "SG Wake Up Register (Clear to not allow SG to wake IC, hightlighted blue to enable wake up)",
         "Default = Enabled (highlighted)"},
        {2007, 0x10, LabelTable::SgwudRegWrite, false, 0,
         "SG Wake Up Delay Register  (Clear to not use delayed wake up, hightlighted blue to enable wake up delay)",
         "Default = Not enabled (clear)"},
    };
    // A reference into the static table, so the title and note pointers stay valid.
    const Member& m = members[int(which)];
    FormSpec spec = FormSpec::Empty(m.formId);
    // Input k is captioned by its own number (the old forms repeated some numbers).
    const auto input = [](int k) { return QStringLiteral("SG%1").arg(k); };
    Captions cells;
    // Twenty-four cells, three per input. For SGM1 (firstInput 8) they run from "SG8 Bit 0" to
    // "SG15 Bit 2".
    if (m.currents) {
        for (int j = 0; j < 8; ++j)
            for (int bit = 0; bit < 3; ++bit)
                cells.push_back(QStringLiteral("%1 Bit %2").arg(input(m.firstInput + j)).arg(bit));
    } else {
        // Otherwise sixteen cells, one per input.
        cells = Numbered(QStringLiteral("SG"), 16);
    }
    spec.rows.push_back(RegisterRow("REG", m.title, m.reg, std::move(cells), m.seqLabel));
    spec.rows[0].note = QString::fromLatin1(m.note);
    if (m.currents) {
        // Three cells per input hold its current code; every input starts at "16ma".
        constexpr int k16ma = 6;
        for (int j = 0; j < 8; ++j) {
            // The key is converted to Latin-1 bytes because CodeList takes const char*. CodeList
            // copies it into a QString before the QByteArray is destroyed.
            const QByteArray key = QStringLiteral("CUR%1").arg(j).toLatin1();
            spec.fields.push_back(CodeList(key.constData(), input(m.firstInput + j) + QStringLiteral(" Current"),
                                           {3 * j, 3 * j + 1, 3 * j + 2},
                                           LabelEntries(LabelTable::CurrentOff, LabelTable::CurrentOff + 7), k16ma));
        }
    }
    return spec;
}

FormSpec SpemodeViewSpec()
{
    FormSpec spec = FormSpec::Empty(2016);
    // Eleven cells: "RND C 0" to "RND C 7" in cells 0 to 7, then "Sel Mod 0" to "Sel Mod 2" in
    // cells 8 to 10.
    spec.rows.push_back(RegisterRow("REG", "SPE_MODE Register", kSpeModeRegister,
                                    Numbered(QStringLiteral("RND C "), 8) + Numbered(QStringLiteral("Sel Mod "), 3),
                                    LabelTable::SpeModeRegWrite));
    // The read as a step of its own; eight digits, as the runner's responses are.
    CommandSpec readStep = Command(spec.rows[0].title, "", "READSEQ", {});
    // The key READSEQ and the row key REG are what CDorrinSpemodeView looks up ("READSEQ.Seq",
    // "REG.Read") to move this Seq button beside Read. Renaming either breaks that move.
    readStep.seqName = L(LabelTable::SpeModeRegRead);
    // Zero-padded to eight upper-case hex digits, so a read word of 0x1234 is recorded as
    // "00001234".
    readStep.seqValue = QStringLiteral("%1").arg(ReadWord(kSpeModeRegister), 8, 16, QLatin1Char('0')).toUpper();
    spec.commands.push_back(readStep);
    const auto& modes = SpeModeCommands::All();
    for (int i = 0; i < int(modes.size()); ++i) {
        // The id is FirstModeCommand + i. CDorrinSpemodeView::RunCommand subtracts
        // FirstModeCommand to index SpeModeCommands::All() again, so both must use the same list
        // order.
        CommandSpec c = Command(ModeCommandsGroup(), modes[i].caption, modes[i].key, {}, FirstModeCommand + i);
        c.newLine = i == 3; // two lines of three
        c.seqName = L(modes[i].stepLabel);
        c.seqValue = L(LabelTable::MultipleCommands); // the runner knows the step by its name
        spec.commands.push_back(c);
    }
    return spec;
}

FormSpec TimersViewSpec()
{
    FormSpec spec = FormSpec::Empty(2015);
    // Twenty-four cells: watchdog normal 0 to 4, I MCU 5 to 7, periodic INT 8 to 11, periodic
    // sense 12 to 15, FWU 16 to 19, low-power watchdog 20 to 23.
    const Captions cells = Numbered(QStringLiteral("Watch\r\ndog Normal "), 5) + Numbered(QStringLiteral("I MCU "), 3)
                           + Numbered(QStringLiteral("Periodic INT "), 4) + Numbered(QStringLiteral("Periodic sense "), 4)
                           + Numbered(QStringLiteral("FWU "), 4) + Numbered(QStringLiteral("WD LP F "), 4);
    spec.rows.push_back(RegisterRow("REG", "TIMER Register", 0x05, cells, LabelTable::TimerRegWrite));

    // The list position is the field's code with its lowest bit moved to the top of the
    // field (the two lowest, in bits 3 and 4, for the normal-mode watchdog): the low code bits
    // are an exponent, the top ones choose the base.
    const auto topFirst = [](int lsb, int width) {
        // topFirst(5, 3) gives {7, 5, 6}: position bit 0 goes to cell 7, bits 1 and 2 to cells 5
        // and 6. The I MCU entry "6" at position 2 (binary 010) therefore sets cell 5 only.
        std::vector<int> cells{lsb + width - 1};
        for (int k = 0; k < width - 1; ++k)
            cells.push_back(lsb + k);
        return cells;
    };
    // Thirty-two entries need five bits. Position bits 0 and 1 go to cells 3 and 4, bits 2 to 4 to
    // cells 0 to 2. The entry "5" at position 4 sets cell 0 only.
    spec.fields.push_back(CodeList("WDNORMAL", QStringLiteral("Watchdog Period in Normal Mode (ms)"), {3, 4, 0, 1, 2},
                                   TextEntries({"2.5", "3", "3.5", "4", "5", "6", "7", "8", "10", "12", "14", "16", "20",
                                                "24", "28", "32", "40", "48", "56", "64", "80", "96", "112", "128",
                                                "160", "192", "224", "256", "320", "384", "448", "512"})));
    spec.fields.push_back(CodeList("IMCU", QStringLiteral("I MCU (ms)"), topFirst(5, 3),
                                   TextEntries({"3", "4", "6", "8", "12", "16", "24", "32"})));
    spec.fields.push_back(CodeList("PERIODICINT", QStringLiteral("Periodic INT (ms)"), topFirst(8, 4),
                                   TextEntries({"6", "8", "12", "16", "24", "32", "48", "64", "96", "128", "192", "256",
                                                "384", "512", "768", "1024"})));
    spec.fields.push_back(CodeList("PERIODICSENSE", QStringLiteral("Periodic sense (ms)"), topFirst(12, 4),
                                   TextEntries({"3", "4", "6", "8", "12", "16", "24", "32", "48", "64", "96", "128",
                                                "192", "256", "384", "512"})));
    spec.fields.push_back(CodeList("FWU", QStringLiteral("Forced wake up (ms)"), topFirst(16, 4),
                                   TextEntries({"48", "64", "96", "128", "192", "256", "384", "512", "768", "1024",
                                                "1536", "2048", "3072", "4096", "6144", "8192"})));
    // Two lists share bits 20..23; whichever was chosen last set them.
    spec.fields.push_back(CodeList("WDLOWPOWER", QStringLiteral("Watchdog in Low Power VDD ON Mode (ms)"), topFirst(20, 4),
                                   TextEntries({"12", "16", "24", "32", "48", "64", "96", "128", "192", "256", "384",
                                                "512", "768", "1024", "1536", "2048"})));
    // The same cells as WDLOWPOWER, so the register keeps only the code of whichever list was
    // changed last.
    spec.fields.push_back(CodeList("WDFLASH", QStringLiteral("Watchdog in Flash Mode (ms)"), topFirst(20, 4),
                                   TextEntries({"48", "96", "192", "256", "384", "512", "768", "1024", "1536", "2048",
                                                "3072", "4096", "6144", "8192", "16384", "32768"})));
    return spec;
}

FormSpec TmViewSpec()
{
    struct Frame
    {
        const char* key;
        const char* title;
        int reg;
        std::vector<const char*> bits;
    };
    // Each frame is one register row without a Seq button. FADDR has nine bits while every other
    // frame has eight.
    const Frame frames[] = {
        {"PASSCODE", "PASSCODE", 0x30, {"TM Enable", "REV ID 0", "REV ID 1", "REV ID 2", "REV ID 3", "5", "6", "7"}},
        {"TM0", "TM0", 0x31, {"TLIM", "DMUX0", "DMUX1", "DMUX2", "DMUX3", "AMUX TST", "REG RST", "Vpre LS Det"}},
        {"TM1", "TM1", 0x32, {"SCAN", "Disable Timers", "SG 1ma", "TIM GATE", "OSC GATE", "JTAG", "AUX 1.8V", "SG SS"}},
        {"TM2", "TM2", 0x33,
         {"SMPS CLK", "VDD/Aux OC/UV", "QP TEST 0", "QP TEST 1", "VDD SEL", "VJR Off", "ATB EN", "Vpre Htol"}},
        {"TM3", "TM3", 0x34,
         {"Gate Stress", "VPRE TSD Dis", "EXT CLK", "QP Dis", "FM Dev 0", "FM Dev 1", "EXT SEL", "QP EXT"}},
        {"TM4", "TM4", 0x35, {"QP CmpB", "FM STEP 0", "FM STEP 1", "CLK DUTY 0", "CLK DUTY 1", "QPCLK DLY", "6", "7"}},
        {"FSTATE", "Fuse State", 0x38, {"FST 0", "FST 1", "FST 2", "FSTM", "FMSK 0", "FMSK 1", "FTST", "FTH"}},
        {"FADDR", "Fuse Address", 0x39,
         {"FADDR 0", "FADDR 1", "FADDR 2", "FADDR 3", "FADDR 4", "FTIMER 0", "FTIMER 1", "FTIMER 2", "FTIMER 3"}},
        {"FDATA", "Fuse Data", 0x3A,
         {"FMRData 0", "FMRData 1", "FMRData 2", "FMRData 3", "FMRData 4", "FMRData 5", "FMRData 6", "FMRData 7"}},
        {"FMIRROR", "Fuse Mirror", 0x3B,
         {"FMADDR 0", "FMADDR 1", "FMADDR 2", "FMADDR 3", "FMADDR 4", "FLOCK", "FPARITY", "FERR"}},
        {"FCELL", "Fuse Cell Param", 0x3C,
         {"FPOL", "FPOL ERR", "FTRIM 0", "FTRIM 1", "FTRIM 2", "FTRIM 3", "FTRIM 4", "FTST ERR"}},
    };
    FormSpec spec = FormSpec::Empty(2004);
    for (const Frame& f : frames) {
        Captions bits;
        for (const char* b : f.bits)
            bits.push_back(QString::fromLatin1(b));
        RowSpec row = RegisterRow(f.key, f.title, f.reg, std::move(bits));
        // 0x30 is the one frame that loses its Write button and its write word.
        if (f.reg == 0x30) {
            // The passcode register is written only with the passcode itself.
            row.buttons = ReadButton;
            row.writeWord.reset();
        }
        spec.rows.push_back(row);
    }
    // Grouped under the first row's title, "PASSCODE"; sends the same word as the fuse view's Send
    // Passcode.
    spec.commands.push_back(Command(spec.rows[0].title, "Send", "SEND", {0x702E64B1}));
    return spec;
}

FormSpec WdrefreshViewSpec()
{
    FormSpec spec = FormSpec::Empty(2013);
    // Each one-word command below is sent as is and recorded with that same word as its step.
    const struct
    {
        const char* group;
        const char* caption;
        const char* key;
        std::uint32_t word;
        int seqLabel;
    } commands[] = {
        {"Watchdog Refresh", "Send simple refresh", "REFRESH", kSimpleRefreshWord, LabelTable::SimpleWatchdogRefresh},
        {"Command Part out of Watchdog Inhibit Mode", "Send", "INHIBIT", WriteWord(0x1E), LabelTable::OutOfWatchdogInhibit},
        {"Acknowledge Safe Condition", "Send", "ACKSAFE", WriteWord(0x1F), LabelTable::AckSafeCondition},
        {"INT Request", "Send", "INTREQ", WriteWord(0x08, 0x100), LabelTable::IntRequest},
    };
    // Each command is wrapped in Recorded, so all four get a Seq button.
    for (const auto& c : commands)
        spec.commands.push_back(Recorded(Command(QString::fromLatin1(c.group), c.caption, c.key, {c.word}), c.seqLabel, c.word));

    // The dongle's own refresh: mode and timing for START, a count for Skip.
    const QString settings = WatchdogSettingsGroup();
    const QString skip = QStringLiteral("Skip Watchdog Refresh");
    // Mode has four entries and timing ten. Their positions feed CDorrinWdrefreshView::StartValue:
    // mode position 2 with timing position 3 gives 0x030A.
    FieldSpec mode = CodeList("WDMODE", QStringLiteral("Mode:"), {}, LabelEntries(LabelTable::WatchdogSimple, LabelTable::WatchdogSimple + 3));
    FieldSpec timing = CodeList("WDTIMING", QStringLiteral("Timing:"), {}, LabelEntries(LabelTable::Time1ms, LabelTable::Time1ms + 9));
    // Fifteen entries. The view sends position + 1 as the skip count, so position 0 sends 1 and
    // position 14 sends 15.
    FieldSpec count = CodeList("SKIPCOUNT", QStringLiteral("Skip Count"), {},
                               TextEntries({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}));
    // These lists write no cells, and row -1 keeps them off the register rows. The skip count goes
    // to its own group, mode and timing to the settings group, where the view also puts its dongle
    // check box and status cell.
    for (FieldSpec* f : {&mode, &timing, &count}) {
        f->row = -1;
        f->group = f == &count ? skip : settings;
    }
    // The view reads these lists by index through Model().Selection and raises a negative
    // selection to 0 before using it.
    spec.fields = {mode, timing, count}; // in WatchdogField order
    // START, STOP and the view's own controls on a line under the lists: one line of them all
    // is wider than a window 1024 pixels wide.
    CommandSpec start = Command(settings, "START Watchdog", "START", {}, StartWatchdog);
    start.newLine = true;
    spec.commands.push_back(start);
    // No words; CDorrinWdrefreshView::RunCommand sends code 255 with value 0 for STOP, and the
    // Skip button below sends code 254.
    spec.commands.push_back(Command(settings, "STOP Watchdog", "STOP", {}, StopWatchdog));
    spec.commands.push_back(Command(skip, "Skip Watchdog refresh", "SKIP", {}, SkipWatchdog));
    return spec;
}

} // namespace dorrin
