#include "LunmarkViewSpecs.h"

#include "LabelTable.h"

#include <initializer_list>

using namespace templatea;

namespace lunmark {

namespace {

QString L(int index) { return LabelTable::Text(index); }

using Captions = std::vector<QString>;

// "prefix0" .. "prefix<n-1>" (from `first`)
Captions Numbered(const QString& prefix, int count, int first = 0, const QString& suffix = QString())
{
    Captions out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + QString::number(first + i) + suffix);
    return out;
}

Captions operator+(Captions a, const Captions& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Captions Texts(std::initializer_list<const char*> texts)
{
    Captions out;
    for (const char* t : texts)
        out.push_back(QString::fromLatin1(t));
    return out;
}

RegisterSpec Register(const QString& key, const QString& title, int readByte, int writeByte, Captions captions,
                      unsigned buttons, int seqLabel = -1)
{
    RegisterSpec r;
    r.key = key;
    r.title = title;
    r.readByte = readByte;
    r.writeByte = writeByte;
    r.captions = std::move(captions);
    r.buttons = buttons;
    if (seqLabel >= 0)
        r.seqName = L(seqLabel);
    return r;
}

CommandSpec Command(const QString& group, const QString& caption, const QString& key, Words words,
                    int seqLabel = -1, SeqWord seq = {})
{
    CommandSpec c;
    c.group = group;
    c.caption = caption;
    c.key = key;
    c.words = std::move(words);
    if (seqLabel >= 0)
        c.seqName = L(seqLabel);
    c.seq = seq;
    return c;
}

const Words kPasscodes = {0x814D8A2F, 0x8119C6E3, 0x817B0352};
constexpr unsigned kReadWrite = ReadButton | WriteButton;
constexpr unsigned kReadWriteSeq = ReadButton | WriteButton | SeqButton;

// --- The nine SG/SP bit-register views --------------------------------------------------

struct BitRegisterPair
{
    int form;
    int sgRead, spRead;         // write byte = read byte + 1
    int sgLabel, spLabel;
    bool allSet;                // cells start set
    const char* sgBox;
    const char* sgDefault;
    const char* spBox = nullptr;     // null: the SG text with SP for SG
    const char* spDefault = nullptr; // null: as SG
    bool enableAllTwoLines = false;
};

ViewSpec BitRegisterView(const BitRegisterPair& p)
{
    const unsigned buttons = kReadWriteSeq | ClearButton | EnableAllButton;
    const QString sgBox = QString::fromLatin1(p.sgBox);
    QString spBox = p.spBox ? QString::fromLatin1(p.spBox) : sgBox;
    if (!p.spBox)
        spBox.replace(spBox.indexOf(QLatin1String("SG")), 2, QStringLiteral("SP"));
    ViewSpec spec = ViewSpec::Form(p.form);
    spec.regs.push_back(Register(QStringLiteral("SG"), sgBox, p.sgRead, p.sgRead + 1, Numbered(QStringLiteral("SG"), 21),
                                 buttons, p.sgLabel));
    spec.regs.push_back(Register(QStringLiteral("SP"), spBox, p.spRead, p.spRead + 1, Numbered(QStringLiteral("SP"), 12),
                                 buttons, p.spLabel));
    spec.regs[0].defaultText = QString::fromLatin1(p.sgDefault);
    spec.regs[1].defaultText = QString::fromLatin1(p.spDefault ? p.spDefault : p.sgDefault);
    for (RegisterSpec& r : spec.regs) {
        r.initial = p.allSet ? r.Mask() : 0;
        r.enableAllTwoLines = p.enableAllTwoLines;
    }
    spec.paintOrder = {1, 0}; // SP before SG
    return spec;
}

// --- Wetting-current levels ---------------------------------------------------------------

struct WetRegister
{
    const char* key;
    const char* title;
    int readByte;
    const char* input; // "SG" or "SP"
    int firstInput, inputs;
    int label;
};

RegisterSpec WetLevelRegister(const WetRegister& w)
{
    Captions captions;
    const bool sp = QLatin1String(w.input) == QLatin1String("SP");
    for (int k = 0; k < w.inputs; ++k)
        for (int b = 0; b < 3; ++b)
            captions.push_back(sp ? QStringLiteral("SP%1 Bit\r\n %2").arg(w.firstInput + k).arg(b)
                                  : QStringLiteral("SG%1 Bit %2").arg(w.firstInput + k).arg(b));
    RegisterSpec r = Register(QString::fromLatin1(w.key), QString::fromLatin1(w.title), w.readByte, w.readByte + 1,
                              captions, kReadWriteSeq, w.label);
    r.defaultText = QStringLiteral("Default = 16mA (110 highlighted)");
    return r;
}

// One level list per input of register `reg`: code k = entry 124 + k, default "16ma".
void AddLevelLists(ViewSpec& spec, int reg, const WetRegister& w)
{
    for (int k = 0; k < w.inputs; ++k) {
        EditorSpec e;
        e.key = QStringLiteral("%1%2").arg(QLatin1String(w.input)).arg(w.firstInput + k);
        e.title = e.key + QStringLiteral(" Current");
        e.reg = reg;
        e.lsb = 3 * k;
        e.width = 3;
        for (int code = 0; code < 8; ++code)
            e.choices.push_back({L(LabelTable::Current2mA + code), std::uint32_t(code)});
        e.initial = 6;
        e.level = true;
        spec.editors.push_back(e);
    }
}

std::vector<BulkSpec> BulkButtons()
{
    std::vector<BulkSpec> bulk;
    const int mA[] = {2, 6, 8, 10, 12, 14, 16, 20};
    for (int code = 0; code < 8; ++code)
        bulk.push_back({QStringLiteral("Set all to %1mA").arg(mA[code]), std::uint32_t(code)});
    return bulk;
}

ViewSpec SgWetLevelView(int form, const WetRegister& w)
{
    ViewSpec spec = ViewSpec::Form(form);
    spec.regs.push_back(WetLevelRegister(w));
    AddLevelLists(spec, 0, w);
    spec.bulk = BulkButtons();
    return spec;
}

EditorSpec Radios(const QString& key, const QString& title, int lsb, int width, std::vector<Choice> choices)
{
    EditorSpec e;
    e.kind = EditorSpec::Kind::Radio;
    e.key = key;
    e.title = title;
    e.lsb = lsb;
    e.width = width;
    e.choices = std::move(choices);
    return e;
}

EditorSpec TimeList(const QString& key, const QString& title, int lsb, int firstLabel,
                    std::initializer_list<int> codesInListOrder, int initial)
{
    EditorSpec e;
    e.key = key;
    e.title = title;
    e.lsb = lsb;
    e.width = 4;
    for (int code : codesInListOrder)
        e.choices.push_back({L(firstLabel + code), std::uint32_t(code)});
    e.initial = initial;
    return e;
}

} // namespace

ViewSpec CommandsViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2320);
    const Captions tail = Texts({"intflg", "Fault Status"});
    spec.regs.push_back(Register(QStringLiteral("SPSTATUS"), QStringLiteral("Read Status Register SP"), 0x3C, -1,
                                 Numbered(QStringLiteral("SP"), 12) + Captions(10, QStringLiteral("X")) + tail,
                                 ReadButton | SeqButton, LabelTable::SpStatusRead));
    spec.regs.push_back(Register(QStringLiteral("FAULT"), QStringLiteral("Fault Status Register"), 0x42, -1,
                                 Texts({"POR", "SPI Wake", "WAKE_B Wake", "INT_B Wake", "OT", "Temp Flag", "VBATP OV",
                                        "VBATP UV", "x", "Hash Fault", "SPI Error", "x", "intflg"}),
                                 ReadButton | SeqButton, LabelTable::FaultStatusRead));
    spec.regs.push_back(Register(QStringLiteral("SGSTATUS"), QStringLiteral("Read Status Register SG"), 0x3E, -1,
                                 Numbered(QStringLiteral("SG"), 21) + Texts({"X"}) + tail, ReadButton | SeqButton,
                                 LabelTable::SgStatusRead));
    // Every status "> Seq" takes its data bits from the SP status row, whichever register it reads.
    spec.regs[0].seq = SeqWord{0x3C000000, 0, 0xFFF};
    spec.regs[1].seq = SeqWord{0x42000000, 0, 0xFFF};
    spec.regs[2].seq = SeqWord{0x3E000000, 0, 0xFFF};
    spec.commands = {
        Command(QStringLiteral("Read All"), QStringLiteral("Read All"), QStringLiteral("readAll"),
                {0x3C000000, 0x3C000000, 0x42000000, 0x42000000, 0x3E000000, 0x3E000000}),
        Command(QStringLiteral("Go To Low Power Mode"), QStringLiteral("Go To LPM"), QStringLiteral("goToLpm"),
                {0x39000000}, LabelTable::GoToLpmWrite, {0x39000000}),
        Command(QStringLiteral("Wake up via SPI"), QStringLiteral("Write"), QStringLiteral("wake"), {0x3C000000},
                LabelTable::WakeViaSpiRead, {0x3C000000}),
        Command(QStringLiteral("Interrupt Pulse Request"), QStringLiteral("INT Pulse Request"),
                QStringLiteral("intPulse"), {0x47000000}, LabelTable::IntPulseRequest, {0x47000000}),
        Command(QStringLiteral("SPI Check"), QStringLiteral("SPI Check"), QStringLiteral("spiCheck"), {0x00000000},
                LabelTable::SpiCheck, {0x00000000}),
        Command(QStringLiteral("Software Reset"), QStringLiteral("RESET"), QStringLiteral("reset"), {0x49000000},
                LabelTable::SoftwareReset, {0x49000000}),
    };
    return spec;
}

ViewSpec ConfigViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2321);
    spec.regs.push_back(Register(QStringLiteral("CONFIG"), QStringLiteral("Device Configuration Register"), 0x02, 0x03,
                                 Numbered(QStringLiteral("SP"), 12)
                                     + Texts({"A CONFIG 0", "A CONFIG 1", "INT_B Out", "WAKE_B VDDQ Check",
                                              "VBATP OV Disable", "SBPOLL TIME"}),
                                 kReadWriteSeq, LabelTable::DeviceConfigWrite));
    spec.regs[0].initial = 0x0080FF;
    spec.editors = {
        Radios(QStringLiteral("wakeVddq"), QStringLiteral("WAKE_B VDDQ Check"), 15, 1,
               {{QStringLiteral("Externally Pulled up to Battery - Do Not check VDDQ before Wakeup"), 1},
                {QStringLiteral("Pulled up to VDDQ Internal or External - Check VDDQ before Wakeup"), 0}}),
        Radios(QStringLiteral("amuxConfig"), QStringLiteral("AMUX Configuration"), 12, 2,
               {{QStringLiteral("SPI Control"), 0}, {QStringLiteral("2-Bit Hardwire"), 2},
                {QStringLiteral("3-Bit Hardwire"), 3}}),
        Radios(QStringLiteral("vbatpOv"), QStringLiteral("VBATP Over Voltage Disable"), 16, 1,
               {{QStringLiteral("Enabled"), 0}, {QStringLiteral("Disabled"), 1}}),
        Radios(QStringLiteral("intbOutput"), QStringLiteral("INT_B Output"), 14, 1,
               {{QStringLiteral("Level"), 0}, {QStringLiteral("Pulsed"), 1}}),
        Radios(QStringLiteral("sbPollTimer"), QStringLiteral("SB Active Polling Timer"), 17, 1,
               {{QStringLiteral("1.0 ms"), 0}, {QStringLiteral("55 us"), 1}}),
    };
    return spec;
}

ViewSpec SgtristateViewSpec()
{
    return BitRegisterView({2336, 0x06, 0x04, LabelTable::SgTristateWrite, LabelTable::SpTristateWrite, true,
                            "SG Tristate Register (Clear to untristate, highlighted blue to tristate)",
                            "Default = tristated (highlighted)",
                            "SP Tristate Register (Clear to untristate, highlight blue to tristate)",
                            "Default = Tristate (highlighted)", true});
}

ViewSpec ContWetEnViewSpec()
{
    return BitRegisterView({2322, 0x18, 0x16, LabelTable::SgContWetWrite, LabelTable::SpContWetWrite, false,
                            "SG Continuous Wetting Current Enable Register (Clear to disable, highlighted blue to enable)",
                            "Default = Pulsed (clear)"});
}

ViewSpec IntEnViewSpec()
{
    return BitRegisterView({2325, 0x1C, 0x1A, LabelTable::SgIntEnWrite, LabelTable::SpIntEnWrite, true,
                            "SG Interrupt Enable Register (Clear to disable, highlighted blue to enable)",
                            "Default = Enabled (highlighted)"});
}

ViewSpec WakeupViewSpec()
{
    return BitRegisterView(
        {2349, 0x22, 0x20, LabelTable::SgwuWrite, LabelTable::SpwuWrite, true,
         "SG Wake Up Register (Clear to not allow SG to wake IC, hightlighted blue to enable wake up)",
         "Default = Enabled (highlighted)",
         "SP Wake Up Register (Clear to not allow SG to wake IC, hightlighted blue to enable wake up)", nullptr, true});
}

ViewSpec CompOnlyViewSpec()
{
    return BitRegisterView({2326, 0x26, 0x24, LabelTable::SgCompOnlyWrite, LabelTable::SpCompOnlyWrite, false,
                            "SG LPM Comparator Only Register (Clear to disable, highlighted blue to enable)",
                            "Default = Disabled (clear)"});
}

ViewSpec LpmVtLevelViewSpec()
{
    return BitRegisterView({2330, 0x2A, 0x28, LabelTable::SgLpmVtWrite, LabelTable::SpLpmVtWrite, false,
                            "SG LPM Voltage Threshold Register (Clear to use LPM voltage threshold, highlighted blue "
                            "to use Normal Mode voltage threshold)",
                            "Default = LPM threshold (clear)"});
}

ViewSpec LpmPollLevelViewSpec()
{
    return BitRegisterView({2328, 0x2E, 0x2C, LabelTable::SgPollLevelWrite, LabelTable::SpPollLevelWrite, false,
                            "SG LPM Current Level Register (Clear to use LPM Current level, highlighted blue to use "
                            "Iwet level)",
                            "Default = LPM Current - 1ma (clear)"});
}

ViewSpec LpmSlowPollViewSpec()
{
    return BitRegisterView({2329, 0x32, 0x30, LabelTable::SgSlowPollWrite, LabelTable::SpSlowPollWrite, false,
                            "SG LPM Slow Polling Register (Clear to use poll normally, highlighted blue to use poll "
                            "only every 4th poll cycle)",
                            "Default = Normal Polling (clear)"});
}

ViewSpec LpmDebounceViewSpec()
{
    return BitRegisterView({2341, 0x36, 0x34, LabelTable::SgDebounceWrite, LabelTable::SpDebounceWrite, false,
                            "Low Power Mode Debounce SG Register", "Default = Not enabled (clear)", nullptr, nullptr,
                            true});
}

ViewSpec SgWetLevel0ViewSpec()
{
    return SgWetLevelView(2338, {"SG0-7", "Wetting Current Level 0 Register SG", 0x0A, "SG", 0, 8, LabelTable::Sg07WetWrite});
}

ViewSpec SgWetLevel1ViewSpec()
{
    return SgWetLevelView(2339, {"SG8-15", "Wetting Current Level 1 Register SG", 0x0C, "SG", 8, 8, LabelTable::Sg815WetWrite});
}

ViewSpec SgWetLevel2ViewSpec()
{
    // Paints its cells from a reply like the other wetting views.
    return SgWetLevelView(999, {"SG16-20", "Wetting Current Level 2 Register SG", 0x0E, "SG", 16, 5, LabelTable::Sg1620WetWrite});
}

ViewSpec SpWetLevelViewSpec()
{
    const WetRegister low{"SP0-7", "Wetting Current Level 0 SP", 0x08, "SP", 0, 8, LabelTable::Sp07WetWrite};
    const WetRegister high{"SP8-11", "Wetting Current Level 1 SP", 0x10, "SP", 8, 4, LabelTable::Sp811WetWrite};
    ViewSpec spec = ViewSpec::Form(2343);
    spec.regs = {WetLevelRegister(low), WetLevelRegister(high)};
    AddLevelLists(spec, 0, low);
    AddLevelLists(spec, 1, high);
    spec.bulk = BulkButtons();
    return spec;
}

ViewSpec LpmConfigViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2327);
    spec.regs.push_back(Register(QStringLiteral("LPM"), QStringLiteral("LPM Configuration Register"), 0x1E, 0x1F,
                                 Numbered(QStringLiteral("poll "), 4) + Numbered(QStringLiteral("Int "), 4),
                                 kReadWriteSeq, LabelTable::LpmConfigWrite));
    // The lists show the times in ascending order; the code is the time's place in the label table.
    spec.editors = {
        TimeList(QStringLiteral("pollTime"), QStringLiteral("Polling Time"), 0, LabelTable::PollTime0,
                 {0, 1, 2, 3, 8, 9, 10, 11, 4, 12, 13, 14, 15, 5, 6, 7}, 12),
        TimeList(QStringLiteral("intTimer"), QStringLiteral("Interrupt Timer"), 4, LabelTable::IntTimer0,
                 {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15}, 0),
    };
    spec.commands = {
        // Its "> Seq" records the configuration as shown, not the word the button sends.
        Command(QStringLiteral("Go To Low Power Mode"), QStringLiteral("Go To LPM"), QStringLiteral("goToLpm"),
                {0x39000000}, LabelTable::GoToLpmWrite, {0x39000000, 0, 0xFF}),
        Command(QStringLiteral("Wake up via SPI"), QStringLiteral("Write"), QStringLiteral("wake"), {0x3E000000},
                LabelTable::WakeViaSpiRead, {0x3C000000, 0, 0x7F}),
    };
    return spec;
}

ViewSpec AmuxViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2319);
    // Bit 7 has no cell: a reply sets it and every later Write sends it back.
    spec.regs.push_back(Register(QStringLiteral("AMUX"), QStringLiteral("AMUX Register"), 0x3A, 0x3B,
                                 Numbered(QStringLiteral("ASEL "), 6) + Texts({"ASETT 0"}) + Captions{QString()},
                                 kReadWriteSeq, LabelTable::AmuxRegWrite));
    EditorSpec channel;
    channel.key = QStringLiteral("channel");
    channel.title = QStringLiteral("AMUX Channel");
    channel.width = 6;
    for (int i = 0; i <= 35; ++i)
        channel.choices.push_back({L(i), std::uint32_t(i)});
    // The test-mode entries' codes as the device table has them (32..35 repeat SP10, SP11, the
    // temperature sensor and SG5 / 6).
    const std::uint32_t testCodes[] = {32, 33, 34, 35, 36, 36, 36, 36, 40, 41};
    for (int i = 0; i < 10; ++i)
        channel.choices.push_back({L(36 + i), testCodes[i], true});
    spec.editors.push_back(channel);
    spec.editors.push_back(Radios(QStringLiteral("asett"), QStringLiteral("Input"), 6, 1,
                                  {{QStringLiteral("Hi Z"), 0}, {QStringLiteral("Iwet"), 1}}));
    spec.testModeMarker = MarkerFile();
    return spec;
}

ViewSpec TmViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2344);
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
        Command(QStringLiteral("Read All"), QStringLiteral("Read All"), QStringLiteral("readAll"),
                {0x3C000000, 0x3C000000, 0x42000000, 0x42000000}),
    };
    return spec;
}

ViewSpec TestMode1ViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2345);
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

namespace {
Captions MirrorCaptions() { return Texts({"FMADDR 0", "FMADDR 1", "FMADDR 2", "0", "0", "FLOCK", "FPARITY", "FERR"}); }
} // namespace

ViewSpec TestMode2ViewSpec()
{
    ViewSpec spec = ViewSpec::Form(2346);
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

ViewSpec FuseViewSpec()
{
    const Captions rows[7] = {
        Texts({"Unused", "Lock (Write)", "Parity (Write)", "BG [0]", "BG [1]", "BG [2]"}),
        Numbered(QStringLiteral("4MHz Trim ["), 4, 0, QStringLiteral("]")) + Texts({"Unused", "Unused"}),
        Numbered(QStringLiteral("bias ["), 4, 0, QStringLiteral("]")) + Numbered(QStringLiteral("Wafer ID ["), 2, 0, QStringLiteral("]")),
        Numbered(QStringLiteral("Wafer ID ["), 3, 2, QStringLiteral("]")) + Numbered(QStringLiteral("Wafer X ["), 3, 0, QStringLiteral("]")),
        Numbered(QStringLiteral("Wafer X ["), 4, 3, QStringLiteral("]")) + Numbered(QStringLiteral("Wafer Y ["), 2, 0, QStringLiteral("]")),
        Numbered(QStringLiteral("Wafer Y ["), 5, 2, QStringLiteral("]")) + Texts({"Unused"}),
        Numbered(QStringLiteral("LPM OSC ["), 4, 0, QStringLiteral("]")) + Texts({"Unused", "Unused"}),
    };
    ViewSpec spec = ViewSpec::Form(2323);
    for (int n = 0; n < 7; ++n) {
        // Write: fuse state 0x38, fuse address n into the mirror register, then the data;
        // "> Seq" records the data word only.
        RegisterSpec r = Register(QStringLiteral("FUSE%1").arg(n), QStringLiteral("FUSE %1").arg(n), 0xC0 + 2 * n, 0xD3,
                                  rows[n], kReadWriteSeq, LabelTable::Fuse0Write + n);
        r.writePrefix = {0xCF000038, 0xD5000000u | std::uint32_t(n)};
        if (n == 2 || n == 3)
            r.readPrefix = {0xCF000038};
        spec.regs.push_back(r);
    }
    spec.regs.push_back(Register(QStringLiteral("MIRROR"), QStringLiteral("FUSE Parity and Lock"), 0xD4, -1,
                                 MirrorCaptions(), ReadButton));
    const QString group = QStringLiteral("Fuse Commands");
    spec.commands = {
        Command(group, QStringLiteral("INT Pulse Request"), QStringLiteral("intPulse"), {0x47000000}),
        Command(group, QStringLiteral("Send Passcodes"), QStringLiteral("passcodes"), kPasscodes),
        Command(group, QStringLiteral("Write FST"), QStringLiteral("writeFst"), {0xCF000038}),
        Command(group, QStringLiteral("Burn"), QStringLiteral("burn"), {0xCF00003D}, LabelTable::BurnFuse, {0xCF00003D}),
        Command(group, QStringLiteral("Read FST"), QStringLiteral("readFst"), {0xCE000000}),
    };
    return spec;
}

// The inert forms: creatable, and nothing more.
ViewSpec SgConfigViewSpec() { return ViewSpec::Form(2333); }
ViewSpec SpConfigViewSpec() { return ViewSpec::Form(2342); }
ViewSpec TmSupport0ViewSpec() { return ViewSpec::Form(2347); }

} // namespace lunmark
