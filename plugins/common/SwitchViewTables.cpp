/*
 * Builds the view specs of the switch-detection plug-ins: bit registers with SG and SP halves,
 * device configuration, AMUX, LPM configuration, wetting-current levels, fuses and three test-mode
 * forms. Each builder starts from ViewSpec::Form(form) and fills in regs, editors and commands.
 * Cell captions follow the chip's input counts, and sequence step names come from chip.Label with
 * SwitchLabels ids, so one table serves both revisions. An editor names a register's bit field by
 * lsb and width, so its position must match that register's caption order.
 */
#include "SwitchViewTables.h"

#include "SpecBuilders.h"

#include <initializer_list>

namespace templatea {

namespace {

// Sent in this order by the passcode commands of the fuse table and of test-mode table 0.
const Words kPasscodes = {0x814D8A2F, 0x8119C6E3, 0x817B0352};

// One bit register with an SG half and an SP half; BitRegisterTable picks a row by its kind.
struct BitRegisterRow
{
    BitRegisterKind kind;
    int sgRead, spRead; // write byte = read byte + 1
    int sgLabel, spLabel;
    bool allSet;        // cells start set
    const char* sgBox;
    const char* sgDefault;
    const char* spBox;     // null: the SG text with SP for SG
    const char* spDefault; // null: as SG
};

// In every row the SP read byte is two below the SG one, and each half writes at its read byte +
// 1, so each row uses four consecutive bytes, such as 0x04 to 0x07 for tristate.
const BitRegisterRow kBitRegisters[] = {
    {BitRegisterKind::Tristate, 0x06, 0x04, SwitchLabels::SgTristateWrite, SwitchLabels::SpTristateWrite, true,
     "SG Tristate Register (Clear to untristate, highlighted blue to tristate)", "Default = tristated (highlighted)",
     "SP Tristate Register (Clear to untristate, highlight blue to tristate)", "Default = Tristate (highlighted)"},
    {BitRegisterKind::ContWetEnable, 0x18, 0x16, SwitchLabels::SgContWetWrite, SwitchLabels::SpContWetWrite, false,
     "SG Continuous Wetting Current Enable Register (Clear to disable, highlighted blue to enable)",
     "Default = Pulsed (clear)", nullptr, nullptr},
    {BitRegisterKind::InterruptEnable, 0x1C, 0x1A, SwitchLabels::SgIntEnWrite, SwitchLabels::SpIntEnWrite, true,
     "SG Interrupt Enable Register (Clear to disable, highlighted blue to enable)", "Default = Enabled (highlighted)",
     nullptr, nullptr},
    {BitRegisterKind::WakeupEnable, 0x22, 0x20, SwitchLabels::SgwuWrite, SwitchLabels::SpwuWrite, true,
     "SG Wake Up Register (Clear to not allow SG to wake IC, hightlighted blue to enable wake up)",
     "Default = Enabled (highlighted)",
     "SP Wake Up Register (Clear to not allow SG to wake IC, hightlighted blue to enable wake up)", nullptr},
    {BitRegisterKind::CompOnly, 0x26, 0x24, SwitchLabels::SgCompOnlyWrite, SwitchLabels::SpCompOnlyWrite, false,
     "SG LPM Comparator Only Register (Clear to disable, highlighted blue to enable)", "Default = Disabled (clear)",
     nullptr, nullptr},
    {BitRegisterKind::LpmVtLevel, 0x2A, 0x28, SwitchLabels::SgLpmVtWrite, SwitchLabels::SpLpmVtWrite, false,
     "SG LPM Voltage Threshold Register (Clear to use LPM voltage threshold, highlighted blue to use Normal Mode "
     "voltage threshold)",
     "Default = LPM threshold (clear)", nullptr, nullptr},
    {BitRegisterKind::LpmPollLevel, 0x2E, 0x2C, SwitchLabels::SgPollLevelWrite, SwitchLabels::SpPollLevelWrite, false,
     "SG LPM Current Level Register (Clear to use LPM Current level, highlighted blue to use Iwet level)",
     "Default = LPM Current - 1ma (clear)", nullptr, nullptr},
    {BitRegisterKind::LpmSlowPoll, 0x32, 0x30, SwitchLabels::SgSlowPollWrite, SwitchLabels::SpSlowPollWrite, false,
     "SG LPM Slow Polling Register (Clear to use poll normally, highlighted blue to use poll only every 4th poll "
     "cycle)",
     "Default = Normal Polling (clear)", nullptr, nullptr},
    {BitRegisterKind::LpmDebounce, 0x36, 0x34, SwitchLabels::SgDebounceWrite, SwitchLabels::SpDebounceWrite, false,
     "Low Power Mode Debounce SG Register", "Default = Not enabled (clear)", nullptr, nullptr},
};

// Builds a 4-bit list editor with its choices in codesInListOrder; each choice is labelled by
// label id firstLabel + code and has the code as its value. initial is a place in the list: for
// the polling time, place 12 holds code 15, which is label id 132 + 15 = 147.
EditorSpec TimeList(const QString& key, const QString& title, int lsb, const SwitchChip& chip, int firstLabel,
                    std::initializer_list<int> codesInListOrder, int initial)
{
    EditorSpec e;
    e.key = key;
    e.title = title;
    e.lsb = lsb;
    // Four bits give codes 0 to 15, which is why every list passes sixteen codes.
    e.width = 4;
    for (int code : codesInListOrder)
        e.choices.push_back({chip.Label(firstLabel + code), std::uint32_t(code)});
    e.initial = initial;
    return e;
}

RegisterSpec WetLevelRegister(const WetRegister& w, const SwitchChip& chip)
{
    Captions captions;
    // SP captions put a line break before the bit number; SG captions stay on one line.
    const bool sp = QLatin1String(w.input) == QLatin1String("SP");
    // Three cells per input, bit 0 first: firstInput 8 with 2 inputs gives "SG8 Bit 0" to "SG9 Bit
    // 2".
    for (int k = 0; k < w.inputs; ++k)
        for (int b = 0; b < 3; ++b)
            captions.push_back(sp ? QStringLiteral("SP%1 Bit\r\n %2").arg(w.firstInput + k).arg(b)
                                  : QStringLiteral("SG%1 Bit %2").arg(w.firstInput + k).arg(b));
    RegisterSpec r = Register(QString::fromLatin1(w.key), QString::fromLatin1(w.title), w.readByte, w.readByte + 1,
                              captions, kReadWriteSeq, chip.Label(w.label));
    r.defaultText = QStringLiteral("Default = 16mA (110 highlighted)");
    return r;
}

// One level list per input of register `reg`, its code at bits 3k..3k+2.
void AddLevelLists(ViewSpec& spec, int reg, const WetRegister& w, const LevelSet& levels)
{
    // A key joins the input kind and its number, such as "SG9"; the third input of a register (k =
    // 2) takes bits 6 to 8.
    for (int k = 0; k < w.inputs; ++k) {
        EditorSpec e;
        e.key = QStringLiteral("%1%2").arg(QLatin1String(w.input)).arg(w.firstInput + k);
        e.title = e.key + QStringLiteral(" Current");
        e.reg = reg;
        e.lsb = 3 * k;
        e.width = 3;
        e.choices = levels.choices;
        e.initial = levels.initial;
        e.level = true;
        spec.editors.push_back(e);
    }
}

// Shared by the read-only mirror of the fuse table and the Fuse Mirror register of test mode 2.
Captions MirrorCaptions() { return Texts({"FMADDR 0", "FMADDR 1", "FMADDR 2", "0", "0", "FLOCK", "FPARITY", "FERR"}); }

} // namespace

ViewSpec BitRegisterTable(int form, BitRegisterKind kind, const SwitchChip& chip)
{
    // The search has no end check, so `kind` must be one of the kinds in kBitRegisters.
    const BitRegisterRow* row = kBitRegisters;
    while (row->kind != kind)
        ++row;
    const unsigned buttons = kReadWriteSeq | ClearButton | EnableAllButton;
    const QString sgBox = QString::fromLatin1(row->sgBox);
    QString spBox = row->spBox ? QString::fromLatin1(row->spBox) : sgBox;
    // Only the first "SG" is replaced, so "SG Interrupt Enable Register (...)" becomes "SP
    // Interrupt Enable Register (...)".
    if (!row->spBox)
        spBox.replace(spBox.indexOf(QLatin1String("SG")), 2, QStringLiteral("SP"));
    ViewSpec spec = ViewSpec::Form(form);
    // SG is regs[0] and SP is regs[1]; the default texts and paintOrder below depend on that
    // order.
    spec.regs.push_back(Register(QStringLiteral("SG"), sgBox, row->sgRead, row->sgRead + 1,
                                 Numbered(QStringLiteral("SG"), chip.sgInputs), buttons, chip.Label(row->sgLabel)));
    spec.regs.push_back(Register(QStringLiteral("SP"), spBox, row->spRead, row->spRead + 1,
                                 Numbered(QStringLiteral("SP"), chip.spInputs), buttons, chip.Label(row->spLabel)));
    spec.regs[0].defaultText = QString::fromLatin1(row->sgDefault);
    spec.regs[1].defaultText = QString::fromLatin1(row->spDefault ? row->spDefault : row->sgDefault);
    // Rows marked allSet start with every cell of the register's mask set; the others start clear.
    for (RegisterSpec& r : spec.regs)
        r.initial = row->allSet ? r.Mask() : 0;
    spec.paintOrder = {1, 0}; // SP before SG
    return spec;
}

ViewSpec ConfigTable(int form, const SwitchChip& chip, bool amuxGroup)
{
    // The named bits follow the SP cells.
    const int named = chip.spInputs;
    ViewSpec spec = ViewSpec::Form(form);
    // Cell order: SP0 to SP(n-1), then two bits that are either the AMUX configuration or
    // placeholders, then INT_B, WAKE_B, VBATP and SBPOLL at named + 2 to named + 5, which is where
    // the radios below point.
    spec.regs.push_back(Register(QStringLiteral("CONFIG"), QStringLiteral("Device Configuration Register"), 0x02, 0x03,
                                 Numbered(QStringLiteral("SP"), chip.spInputs)
                                     + (amuxGroup ? Texts({"A CONFIG 0", "A CONFIG 1"}) : Texts({"X", "X"}))
                                     + Texts({"INT_B Out", "WAKE_B VDDQ Check", "VBATP OV Disable", "SBPOLL TIME"}),
                                 kReadWriteSeq, chip.Label(SwitchLabels::DeviceConfigWrite)));
    // SP0..SP7 and "WAKE_B VDDQ Check" set.
    spec.regs[0].initial = 0xFFu | (1u << (named + 3));
    // Value 1 means VDDQ is not checked, which matches the bit set in the initial value.
    spec.editors.push_back(
        Radios(QStringLiteral("wakeVddq"), QStringLiteral("WAKE_B VDDQ Check"), named + 3, 1,
               {{QStringLiteral("Externally Pulled up to Battery - Do Not check VDDQ before Wakeup"), 1},
                {QStringLiteral("Pulled up to VDDQ Internal or External - Check VDDQ before Wakeup"), 0}}));
    // This 2-bit field covers the two bits after the SP cells; its choices use codes 0, 2 and 3.
    if (amuxGroup)
        spec.editors.push_back(Radios(QStringLiteral("amuxConfig"), QStringLiteral("AMUX Configuration"), named, 2,
                                      {{QStringLiteral("SPI Control"), 0}, {QStringLiteral("2-Bit Hardwire"), 2},
                                       {QStringLiteral("3-Bit Hardwire"), 3}}));
    spec.editors.push_back(Radios(QStringLiteral("vbatpOv"), QStringLiteral("VBATP Over Voltage Disable"), named + 4, 1,
                                  {{QStringLiteral("Enabled"), 0}, {QStringLiteral("Disabled"), 1}}));
    spec.editors.push_back(Radios(QStringLiteral("intbOutput"), QStringLiteral("INT_B Output"), named + 2, 1,
                                  {{QStringLiteral("Level"), 0}, {QStringLiteral("Pulsed"), 1}}));
    spec.editors.push_back(Radios(QStringLiteral("sbPollTimer"), QStringLiteral("SB Active Polling Timer"), named + 5, 1,
                                  {{QStringLiteral("1.0 ms"), 0}, {QStringLiteral("55 us"), 1}}));
    return spec;
}

ViewSpec AmuxTable(int form, const SwitchChip& chip, bool tempAndSg5, const QString& marker)
{
    const bool firstRevision = chip.revision == SwitchLabels::Revision::First;
    ViewSpec spec = ViewSpec::Form(form);
    // The first revision holds bit 7 without a cell: a reply sets it and every later Write
    // sends it back. The second writes it as 0.
    Captions captions = Numbered(QStringLiteral("ASEL "), 6) + Texts({"ASETT 0"});
    if (firstRevision)
        captions.push_back(QString());
    spec.regs.push_back(Register(QStringLiteral("AMUX"), QStringLiteral("AMUX Register"), 0x3A, 0x3B, captions,
                                 kReadWriteSeq, chip.Label(SwitchLabels::AmuxRegWrite)));
    EditorSpec channel;
    channel.key = QStringLiteral("channel");
    channel.title = QStringLiteral("AMUX Channel");
    channel.width = 6;
    // Codes are given in list order: all functions disabled is 0, then the SG inputs, then the SP
    // inputs, then optionally the temperature sensor and SG5 / 6. On a chip with 21 SG and 12 SP
    // inputs, SP10 gets 1 + 21 + 10 = 32 and the sensor gets 34.
    std::uint32_t code = 0;
    channel.choices.push_back({chip.Label(SwitchLabels::AllFunctionsDisabled), code++});
    for (int n = 0; n < chip.sgInputs; ++n)
        channel.choices.push_back({chip.Label(SwitchLabels::VoltageAtSg0 + n), code++});
    for (int n = 0; n < chip.spInputs; ++n)
        channel.choices.push_back({chip.Label(SwitchLabels::VoltageAtSp0 + n), code++});
    if (tempAndSg5) {
        channel.choices.push_back({chip.Label(SwitchLabels::TempSensor), code++});
        channel.choices.push_back({chip.Label(SwitchLabels::Sg5Divided), code++});
    }
    // The test-mode entries' codes as the device table has them; in the first revision 32..35
    // repeat the codes of SP10, SP11, the temperature sensor and SG5 / 6.
    const std::uint32_t testCodes[] = {32, 33, 34, 35, 36, 36, 36, 36, 40, 41};
    // The ten test-mode labels are ids 36 to 45 and take the fixed codes in order, with the third
    // field set; four of them share code 36.
    for (int i = 0; i < 10; ++i)
        channel.choices.push_back({chip.Label(SwitchLabels::V2p5Analog + i), testCodes[i], true});
    spec.editors.push_back(channel);
    // A 1-bit radio on bit 6, the cell captioned ASETT 0.
    spec.editors.push_back(Radios(QStringLiteral("asett"), QStringLiteral("Input"), 6, 1,
                                  {{QStringLiteral("Hi Z"), 0}, {QStringLiteral("Iwet"), 1}}));
    spec.testModeMarker = marker;
    return spec;
}

ViewSpec LpmConfigTable(int form, const SwitchChip& chip, bool intTimerAndWake)
{
    const bool firstRevision = chip.revision == SwitchLabels::Revision::First;
    ViewSpec spec = ViewSpec::Form(form);
    // Cells 0 to 3 hold the polling time and cells 4 to 7 the interrupt timer, the fields that the
    // two lists use.
    spec.regs.push_back(Register(QStringLiteral("LPM"), QStringLiteral("LPM Configuration Register"), 0x1E, 0x1F,
                                 Numbered(QStringLiteral("poll "), 4) + Numbered(QStringLiteral("Int "), 4),
                                 kReadWriteSeq, chip.Label(SwitchLabels::LpmConfigWrite)));
    // The lists show the times in ascending order; the code is the time's place in the label table.
    spec.editors.push_back(TimeList(QStringLiteral("pollTime"), QStringLiteral("Polling Time"), 0, chip,
                                    SwitchLabels::PollTime0, {0, 1, 2, 3, 8, 9, 10, 11, 4, 12, 13, 14, 15, 5, 6, 7}, 12));
    // The interrupt-timer list starts at place 0, which is code 0, label id 148; its order
    // alternates codes 0 to 7 with codes 8 to 15.
    if (intTimerAndWake)
        spec.editors.push_back(TimeList(QStringLiteral("intTimer"),
                                        firstRevision ? QStringLiteral("Interrupt Timer")
                                                      : QStringLiteral("Interrupt Timer (ms)"),
                                        4, chip, SwitchLabels::IntTimer0,
                                        {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15}, 0));
    // Its "> Seq" records the configuration as shown, not the word the button sends.
    spec.commands.push_back(Command(QStringLiteral("Go To Low Power Mode"), QStringLiteral("Go To LPM"),
                                    QStringLiteral("goToLpm"), {0x39000000}, chip.Label(SwitchLabels::GoToLpmWrite),
                                    {0x39000000, 0, 0xFF}));
    if (intTimerAndWake) {
        // The button reads the (SG) status register; its "> Seq" records the status read of the
        // revision with the configuration's cells 0..6.
        const std::uint32_t seqBase = firstRevision ? 0x3C000000 : 0x3E000000;
        // The word sent is the same in both revisions; only the recorded sequence word depends on
        // the revision.
        spec.commands.push_back(Command(QStringLiteral("Wake up via SPI"), QStringLiteral("Write"), QStringLiteral("wake"),
                                        {0x3E000000}, chip.Label(SwitchLabels::WakeViaSpiRead), {seqBase, 0, 0x7F}));
    }
    return spec;
}

LevelSet WetLevels(const SwitchChip& chip, int codeStep, bool bulkMovesLists)
{
    // Milliamp values indexed by code, used only in the bulk-button texts.
    const int mA[] = {2, 6, 8, 10, 12, 14, 16, 20};
    LevelSet levels;
    // codeStep thins the list: a step of 2 keeps codes 0, 2, 4 and 6.
    for (int code = 0; code < 8; code += codeStep) {
        levels.choices.push_back({chip.Label(SwitchLabels::Current2mA + code), std::uint32_t(code)});
        levels.bulk.push_back({QStringLiteral("Set all to %1mA").arg(mA[code]), std::uint32_t(code), bulkMovesLists});
    }
    // initial is a place in the list. Step 1 gives place 6 and step 2 gives place 3, both of which
    // hold code 6; the result is code 6 only when codeStep divides 6.
    levels.initial = 6 / codeStep; // 16 mA
    return levels;
}

ViewSpec WetLevelTable(int form, const SwitchChip& chip, const std::vector<WetRegister>& regs, const LevelSet& levels)
{
    ViewSpec spec = ViewSpec::Form(form);
    for (const WetRegister& w : regs)
        spec.regs.push_back(WetLevelRegister(w, chip));
    // The lists come after all the registers; each list gets the index of its register in `regs`,
    // which is the order the registers were pushed.
    for (int r = 0; r < int(regs.size()); ++r)
        AddLevelLists(spec, r, regs[r], levels);
    // The bulk buttons come from the same level set, so their codes match the lists' choices.
    spec.bulk = levels.bulk;
    return spec;
}

std::vector<CommandSpec> ChipCommands(const SwitchChip& chip, const Words& readAll, std::uint32_t wakeWord)
{
    // Read All records no sequence step; every other command records the word it sends, so
    // wakeWord is both sent and recorded.
    return {
        Command(QStringLiteral("Read All"), QStringLiteral("Read All"), QStringLiteral("readAll"), readAll),
        Command(QStringLiteral("Go To Low Power Mode"), QStringLiteral("Go To LPM"), QStringLiteral("goToLpm"),
                {0x39000000}, chip.Label(SwitchLabels::GoToLpmWrite), {0x39000000}),
        Command(QStringLiteral("Wake up via SPI"), QStringLiteral("Write"), QStringLiteral("wake"), {wakeWord},
                chip.Label(SwitchLabels::WakeViaSpiRead), {wakeWord}),
        Command(QStringLiteral("Interrupt Pulse Request"), QStringLiteral("INT Pulse Request"),
                QStringLiteral("intPulse"), {0x47000000}, chip.Label(SwitchLabels::IntPulseRequest), {0x47000000}),
        Command(QStringLiteral("SPI Check"), QStringLiteral("SPI Check"), QStringLiteral("spiCheck"), {0x00000000},
                chip.Label(SwitchLabels::SpiCheck), {0x00000000}),
        Command(QStringLiteral("Software Reset"), QStringLiteral("RESET"), QStringLiteral("reset"), {0x49000000},
                chip.Label(SwitchLabels::SoftwareReset), {0x49000000}),
    };
}

ViewSpec FuseTable(int form, const SwitchChip& chip)
{
    // Each fuse row has six cells.
    const Captions rows[7] = {
        Texts({"Unused", "Lock (Write)", "Parity (Write)", "BG [0]", "BG [1]", "BG [2]"}),
        Numbered(QStringLiteral("4MHz Trim ["), 4, 0, QStringLiteral("]")) + Texts({"Unused", "Unused"}),
        Numbered(QStringLiteral("bias ["), 4, 0, QStringLiteral("]")) + Numbered(QStringLiteral("Wafer ID ["), 2, 0, QStringLiteral("]")),
        Numbered(QStringLiteral("Wafer ID ["), 3, 2, QStringLiteral("]")) + Numbered(QStringLiteral("Wafer X ["), 3, 0, QStringLiteral("]")),
        Numbered(QStringLiteral("Wafer X ["), 4, 3, QStringLiteral("]")) + Numbered(QStringLiteral("Wafer Y ["), 2, 0, QStringLiteral("]")),
        Numbered(QStringLiteral("Wafer Y ["), 5, 2, QStringLiteral("]")) + Texts({"Unused"}),
        Numbered(QStringLiteral("LPM OSC ["), 4, 0, QStringLiteral("]")) + Texts({"Unused", "Unused"}),
    };
    ViewSpec spec = ViewSpec::Form(form);
    // Fuse n reads at 0xC0 + 2n (0xC0 to 0xCC), but every row writes through 0xD3, the write byte
    // of the Fuse Data register in test mode 2; its sequence step is label id Fuse0Write + n.
    for (int n = 0; n < 7; ++n) {
        // Write: fuse state 0x38, fuse address n into the mirror register, then the data;
        // "> Seq" records the data word only.
        RegisterSpec r = Register(QStringLiteral("FUSE%1").arg(n), QStringLiteral("FUSE %1").arg(n), 0xC0 + 2 * n, 0xD3,
                                  rows[n], kReadWriteSeq, chip.Label(SwitchLabels::Fuse0Write + n));
        // The first word equals the Write FST command's word, and 0xD5 is the write byte of the
        // Fuse Mirror register in test mode 2; n sits in the low bits, giving 0xD5000003 for fuse
        // 3.
        r.writePrefix = {0xCF000038, 0xD5000000u | std::uint32_t(n)};
        // Only fuses 2 and 3 also send the fuse-state word before their read.
        if (n == 2 || n == 3)
            r.readPrefix = {0xCF000038};
        spec.regs.push_back(r);
    }
    // With write byte -1 and only a Read button, the mirror is read-only in this form.
    spec.regs.push_back(Register(QStringLiteral("MIRROR"), QStringLiteral("FUSE Parity and Lock"), 0xD4, -1,
                                 MirrorCaptions(), ReadButton));
    const QString group = QStringLiteral("Fuse Commands");
    // Of these commands, only Burn records a sequence step.
    spec.commands = {
        Command(group, QStringLiteral("INT Pulse Request"), QStringLiteral("intPulse"), {0x47000000}),
        Command(group, QStringLiteral("Send Passcodes"), QStringLiteral("passcodes"), kPasscodes),
        Command(group, QStringLiteral("Write FST"), QStringLiteral("writeFst"), {0xCF000038}),
        Command(group, QStringLiteral("Burn"), QStringLiteral("burn"), {0xCF00003D}, chip.Label(SwitchLabels::BurnFuse),
                {0xCF00003D}),
        Command(group, QStringLiteral("Read FST"), QStringLiteral("readFst"), {0xCE000000}),
    };
    return spec;
}

ViewSpec TestMode0Table(int form, const Words& readAll)
{
    ViewSpec spec = ViewSpec::Form(form);
    // TM0 is read-only; TM1 to TM7 read at the even bytes 0x82 to 0x8E and write one byte above.
    spec.regs = {
        Register(QStringLiteral("TM0"), QStringLiteral("PASSCODE - TM0"), 0x80, -1, Texts({"TM Enable"}), ReadButton),
        Register(QStringLiteral("TM1"), QStringLiteral("TM1 - Test SCAN"), 0x82, 0x83, Texts({"Scan", "IDDQ"}), kReadWrite),
        Register(QStringLiteral("TM2"), QStringLiteral("TM2 - Test Digital Mux"), 0x84, 0x85,
                 Numbered(QStringLiteral("DTM"), 8), kReadWrite),
        Register(QStringLiteral("TM3"), QStringLiteral("TM3 - SM"), 0x86, 0x87,
                 Texts({"SP Select", "CC0", "CC1", "CC2", "CC3", "CC4", "Override I Wet0", "Override I Wet1",
                        "Override I Wet2", "1mA Poll", "10", "11", "Spare", "13", "14", "15", "Test I SM En"}),
                 kReadWrite),
        Register(QStringLiteral("TM4"), QStringLiteral("TM4 - Test Ctl"), 0x88, 0x89,
                 Texts({"Fast Time", "Disable Filters", "1mA", "LPM Quiet", "4", "UV Mask", "6", "7",
                        "Tactive poll 2x", "Poll I 2x"}),
                 kReadWrite),
        Register(QStringLiteral("TM5"), QStringLiteral("TM5 - Test Rev ID"), 0x8A, 0x8B,
                 Numbered(QStringLiteral("Rev ID "), 4), kReadWrite),
        Register(QStringLiteral("TM6"), QStringLiteral("TM6 - Test Comp4V"), 0x8C, 0x8D, Numbered(QString(), 24), kReadWrite),
        Register(QStringLiteral("TM7"), QStringLiteral("TM7 - Test Comp LV"), 0x8E, 0x8F, Numbered(QString(), 24), kReadWrite),
    };
    spec.paintPolicy = PaintPolicy::AllPending;
    spec.commands = {
        // These sit beside TM0's Read, in its box.
        Command(QStringLiteral("PASSCODE - TM0"), QStringLiteral("Leave TM"), QStringLiteral("leaveTm"), {0x81000000}),
        Command(QStringLiteral("PASSCODE - TM0"), QStringLiteral("INT Pulse Request"), QStringLiteral("intPulse"), {0x47000000}),
        Command(QStringLiteral("PASSCODE - TM0"), QStringLiteral("Send all Passcodes"), QStringLiteral("passcodes"), kPasscodes),
        Command(QStringLiteral("Read All"), QStringLiteral("Read All"), QStringLiteral("readAll"), readAll),
    };
    return spec;
}

ViewSpec TestMode1Table(int form)
{
    // TM8 to TM10 use consecutive byte pairs from 0x90 to 0x95; TM11 starts at 0x98 and TM13 at
    // 0x9E, so this form does not use 0x96/0x97 or 0x9C/0x9D.
    ViewSpec spec = ViewSpec::Form(form);
    spec.regs = {
        // TM8 sits at 0x48; the bytes of TM7 (0x8E/0x8F) would overwrite TM7's thresholds.
        Register(QStringLiteral("TM8"), QStringLiteral("TM8 - Test Temp"), 0x90, 0x91,
                 Texts({"Tlim Sens En 0", "Tlim Sens EN 1", "2", "3", "Twan EN", "Tlim Thresh 0", "Tlim Thresh 1", "7",
                        "8", "Twan old", "Enable Tlim TM"}),
                 kReadWrite),
        Register(QStringLiteral("TM9"), QStringLiteral("TM9 - Test CRC"), 0x92, 0x93,
                 Numbered(QStringLiteral("CRC "), 12) + Texts({"Enable Bit flip", "Disable CRC"}), kReadWrite),
        Register(QStringLiteral("TM10"), QStringLiteral("TM10 - Test Regulator"), 0x94, 0x95,
                 Texts({"bias En", "vref4 en", "vv2p5 en", "bg en", "vreg5 lpm en", "vreg 8p5 en", "in1u tm en",
                        "mon CP en", "Cpump en", "v5ish en", "mon uv en", "v2p5d lpm en", "Enable Overrides",
                        "mon Vddq en", "mon Vddq OR", "vddq comp OR", "vddq comp Out", "mon vddq INT"}),
                 kReadWrite),
        Register(QStringLiteral("TM11"), QStringLiteral("TM11- Test delta V"), 0x98, 0x99, Texts({"Enable dV TM"}), kReadWrite),
        Register(QStringLiteral("TM12"), QStringLiteral("TM12 - Test iref"), 0x9A, 0x9B, Texts({"0"}), kReadWrite),
        Register(QStringLiteral("TM13"), QStringLiteral("TM13 - Test Main OSC"), 0x9E, 0x9F,
                 Texts({"FM Step", "FM Dev", "FM TM En", "FM Enable", "En Main OSC"}), kReadWrite),
    };
    return spec;
}

ViewSpec TestMode2Table(int form)
{
    ViewSpec spec = ViewSpec::Form(form);
    // The fuse commands' words match these bytes in their top byte: Read FST sends 0xCE000000 and
    // Write FST sends 0xCF000038.
    spec.regs = {
        Register(QStringLiteral("FST"), QStringLiteral("Fuse State"), 0xCE, 0xCF,
                 Texts({"FST 0", "FST 1", "FST 2", "FSTM", "FMSK 0", "FMSK 1", "FTST", "FTH"}), kReadWrite),
        Register(QStringLiteral("FADDR"), QStringLiteral("Fuse Address"), 0xD0, 0xD1,
                 Numbered(QStringLiteral("FADDR "), 3) + Texts({"0"}) + Numbered(QStringLiteral("FTIMER "), 4), kReadWrite),
        Register(QStringLiteral("FDATA"), QStringLiteral("Fuse Data"), 0xD2, 0xD3,
                 Numbered(QStringLiteral("FMRData "), 6) + Texts({"0", "0"}), kReadWrite),
        Register(QStringLiteral("FMIRROR"), QStringLiteral("Fuse Mirror"), 0xD4, 0xD5, MirrorCaptions(), kReadWrite),
        Register(QStringLiteral("FCELL"), QStringLiteral("Fuse Cell Param"), 0xD6, 0xD7,
                 Texts({"FPOL", "FPOL ERR"}) + Numbered(QStringLiteral("FTRIM "), 5) + Texts({"FTST ERR"}), kReadWrite),
    };
    spec.paintPolicy = PaintPolicy::AllPending;
    return spec;
}

} // namespace templatea
