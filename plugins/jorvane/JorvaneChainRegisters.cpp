// The registers a device of a daisy chain can be given, as data.

#include "JorvaneChainRegisters.h"

#include "CellCaptions.h"

namespace jorvane {

namespace {
using BlankLine = CellCaptions::BlankLine;

// By default only the spare "_" captions start with a blank line. The name is read as Latin-1.
ChainRegister entry(const char* name, std::uint32_t word, std::initializer_list<CellCaptions::Field> fields,
                    BlankLine blankLine = BlankLine::Spares)
{
    return {QString::fromLatin1(name), word, CellCaptions::Of(fields, blankLine)};
}
} // namespace

const QStringList& AdcRequestLabels()
{
    // The position of a label in this list is its AMUX channel, from 0 to 3.
    static const QStringList labels = {QStringLiteral("Req ADC (IGBT temp)"), QStringLiteral("Req ADC (AMUXIN)"),
                                       QStringLiteral("Req ADC (VCC)"), QStringLiteral("Req ADC (GH temp)")};
    return labels;
}

std::optional<std::uint32_t> ReadDataOf(const QString& name)
{
    // The AMUX selection of the request in data bits 1..0, whatever the cells hold.
    const int channel = AdcRequestLabels().indexOf(name);
    if (channel < 0)
        return std::nullopt;
    return std::uint32_t(channel) << 8;
}

const std::vector<ChainRegister>& ChainRegisters()
{
    // The table is built once, on the first call, as a function-local static. Each address word is
    // the register number shifted left by 18. For example, Configuration 1 is 0x080000, which is 2
    // << 18.
    static const std::vector<ChainRegister> registers = [] {
        std::vector<ChainRegister> r = {
            entry("Operating Mode 1", 0x000000,
                  {{"OCSNS"}, {"SCSNS"}, {"DESAT"}, {"ACTCLMP"}, {"2LTO"}, {"SSD"}, {"TMPSNS"}, {"AMC"}, {"SEGDRV"},
                   {"AOUT"}},
                  BlankLine::All),
            entry("Operating Mode 2", 0x040000,
                  {{"-"}, {"RESET"}, {"CONFIG EN"}, {"BIST"}, {"-"}, {"-"}, {"FSISOEN"}, {"-"}, {"-"}, {"-"}},
                  BlankLine::All),
            entry("Configuration 1", 0x080000, {{"OCFILT", 3}, {"OCTH", 3}, {"UVTH", 3}, {"UV_DIS"}}),
            entry("Configuration 2", 0x0C0000, {{"SCFILT", 3}, {"SCTH", 3}, {"2LTOV", 3}, {"-"}}),
            entry("Configuration 3", 0x100000, {{"SSDT", 3}, {"SSD_CUR", 3}, {"SEGDRV DLY", 3}, {"-"}}),
            entry("Configuration 4", 0x140000, {{"DESAT TH", 3}, {"IDESAT", 2}, {"AOUT SEL", 3}, {"DESAT LEB", 2}}),
            entry("Configuration 5", 0x180000, {{"COMERR CONF", 3}, {"AOUT CONF", 3}, {"DEADT", 4}}),
            entry("Configuration 6", 0x1C0000, {{"VGEMON DELAY", 4}, {"WDTO", 2}, {"-"}, {"-"}, {"-"}, {"INTBFS"}}),
            entry("Over Temp Threshold", 0x200000, {{"OT_TH", 10}}),
            entry("Over Temp Warn Thresh", 0x240000, {{"OTW_TH", 10}}),
            entry("Status 1", 0x280000,
                  {{"OC"}, {"SC"}, {"DESAT"}, {"CLAMP"}, {"OTW"}, {"OTSD"}, {"OTSD_IC"}, {"VSUPOV"}, {"VCCREG UV"},
                   {"VCCOV"}}),
            entry("Status Mask 1", 0x2C0000,
                  {{"_", 3}, {"CLAMPM"}, {"OTWM"}, {"OTSDM"}, {"_"}, {"VSUPOVM"}, {"VCCREG UVM"}, {"VCCOVM"}}),
            entry("Status 2", 0x300000,
                  {{"VEE"}, {"VREF UV"}, {"COM ERR"}, {"WDOG FLT"}, {"VGE FLT"}, {"CONFCRC ERR"}, {"SPIERR"}, {"DTFLT"},
                   {"VDD UVOV"}, {"BIST FAIL"}}),
            entry("Status Mask 2", 0x340000,
                  {{"VEEM"}, {"VREF UVM"}, {"COM ERRM"}, {"WDOG FLTM"}, {"VGE FLTM"}, {"CONFCRC ERRM"}, {"SPIERRM"},
                   {"DTFLTM"}, {"_", 2}}),
            entry("Status 3", 0x380000,
                  {{"VGE"}, {"INTB"}, {"FSENB"}, {"FSSTATE"}, {"PWMALT"}, {"PWM"}, {"FSISO"}, {"_", 3}}),
            entry("Request ADC", 0x400000, {{"AMUXSEL", 3}, {"_", 7}}),
        };
        // Four extra entries share address 0x400000 with Request ADC. Each has ten ADCVAL cells
        // and is named after one ADC label, so ReadDataOf can find it by its name.
        for (const QString& adc : AdcRequestLabels()) {
            r.push_back(entry("", 0x400000, {{"ADCVAL", 10}}));
            r.back().name = adc;
        }
        // Request BIST is appended after the ADC entries, so it comes last in the list.
        r.push_back(entry("Request BIST", 0x440000, {{"REQBIST", 10}}));
        return r;
    }();
    return registers;
}

} // namespace jorvane
