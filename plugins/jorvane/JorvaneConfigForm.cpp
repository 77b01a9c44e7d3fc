// The configuration registers as data: rows of ten cells, and the lists that name each field's
// settings, in step with the cells.

#include "JorvaneConfigForm.h"

#include "CellCaptions.h"
#include "FieldBinding.h"
#include "Gate24Rows.h"

#include <QStringList>

using regrows::FieldBinding;
using regrows::FieldSpec;
using regrows::RowSpec;

namespace {

// Each field is a caption with the number of cells it spans, and every row below adds up to ten
// cells; CFG4, for example, is 3 + 2 + 3 + 2.
std::vector<QString> cellsOf(std::initializer_list<jorvane::CellCaptions::Field> fields)
{
    return jorvane::CellCaptions::Of(fields);
}

// Builds a List field over the fewest consecutive cells, starting at lowCell, that can number
// every entry, so that the value those cells hold is the entry's position.
FieldSpec list(const char* key, const char* title, int row, int lowCell, const QStringList& entries)
{
    FieldSpec f;
    f.kind = FieldSpec::Kind::List;
    f.key = QString::fromLatin1(key);
    f.title = QString::fromLatin1(title);
    f.row = row;
    // width is the smallest count of bits whose range covers every entry: 8 entries give 3 (cells
    // lowCell..lowCell+2), 5 give 3, 4 give 2, 2 give 1 and 16 give 4, while a single entry would
    // give no cells.
    int width = 0;
    while ((1 << width) < entries.size())
        ++width;
    for (int i = 0; i < width; ++i)
        f.cells.push_back(lowCell + i);
    f.entries = FieldBinding::Positional(std::vector<QString>(entries.begin(), entries.end()));
    f.initial = 0;
    f.followsCells = true;
    f.inRowBox = true;
    return f;
}

// Sixteen deadtimes run from 0.50 to 4.25 in steps of 0.25 (i = 15 gives 0.50 + 3.75), which
// list() fits into four cells.
QStringList deadTimes()
{
    QStringList texts;
    for (int i = 0; i < 16; ++i)
        texts << QString::asprintf("%.2f", 0.50 + 0.25 * i);
    return texts;
}

} // namespace

regrows::FormSpec jorvane::ConfigForm()
{
    regrows::FormSpec form;
    form.formId = 1000;
    using gate24::RegisterRow;
    // A row's position in this list is the row number that the fields below refer to, so CFG1 is
    // row 0 and OTW_TH is row 7.
    form.rows = {
        RegisterRow(QStringLiteral("CFG1"), QStringLiteral("Configuration 1  (0x02)"), 0x02,
                    cellsOf({{"OCFILT", 3}, {"OCTH", 3}, {"UV_TH", 3}, {"UV_DIS", 1}})),
        RegisterRow(QStringLiteral("CFG2"), QStringLiteral("Configuration 2  (0x03)"), 0x03,
                    cellsOf({{"SCFILT", 3}, {"SCTH", 3}, {"2LTOV", 3}, {"_", 1}})),
        RegisterRow(QStringLiteral("CFG3"), QStringLiteral("Configuration 3  (0x04)"), 0x04,
                    cellsOf({{"SSDT", 3}, {"SSD_CUR", 3}, {"SEGDRV DLY", 3}, {"_", 1}})),
        RegisterRow(QStringLiteral("CFG4"), QStringLiteral("Configuration 4  (0x05)"), 0x05,
                    cellsOf({{"DESAT TH", 3}, {"IDESAT", 2}, {"AOUT SEL", 3}, {"DESAT LEB", 2}})),
        RegisterRow(QStringLiteral("CFG5"), QStringLiteral("Configuration 5  (0x06)"), 0x06,
                    cellsOf({{"COMERR CONF", 3}, {"AOUT CONF", 3}, {"DEADT", 4}})),
        RegisterRow(QStringLiteral("CFG6"), QStringLiteral("Configuration 6  (0x07)"), 0x07,
                    cellsOf({{"VGEMON DELAY", 4}, {"WDTO", 2}, {"_", 3}, {"INTBFS", 1}})),
        RegisterRow(QStringLiteral("OT_TH"), QStringLiteral("Over Temperature Threshold  (0x08)"), 0x08,
                    cellsOf({{"OT_TH", 10}})),
        RegisterRow(QStringLiteral("OTW_TH"), QStringLiteral("Over Temperature Warning Threshold  (0x09)"), 0x09,
                    cellsOf({{"OTW_TH", 10}})),
    };

    // Five entries need three cells, so this list covers cells 5..7 of CFG4, which are the AOUT
    // SEL caption's cells.
    FieldSpec aoutSel = list("AOUT_SEL", "AOUT Select", 3, 5, {"IGBT Temp", "AMUX", "VCC", "GH Temp", "GL Temp"});
    // Cell 7 selects "GL Temp" whatever cells 5 and 6 hold, and clears them.
    aoutSel.fromCells = [](std::uint32_t& value) {
        if (value & (1u << 7)) {
            value &= ~((1u << 5) | (1u << 6));
            return 4;
        }
        // Otherwise cells 5 and 6 give the position as a two-bit number: cell 5 alone gives 1
        // (AMUX), and both together give 3 (GH Temp).
        return int((value >> 5) & 1u) + 2 * int((value >> 6) & 1u);
    };
    FieldSpec aoutConf = list("AOUT_CONF", "IGBT Temp / AMUX ratio", 4, 3, {"1/1", "1/2", "1/4", "1/8"});
    // Four entries alone would give only cells 3 and 4, so the list is widened to all three AOUT
    // CONF cells and cell 5 belongs to it.
    aoutConf.cells = {3, 4, 5};
    // Cell 5 alone means 1/8; the cells stay as they are.
    aoutConf.fromCells = [](std::uint32_t& value) {
        if (value & (1u << 5))
            return 3;
        // Otherwise cells 3 and 4 give 0..3, so having both set also reads as 1/8.
        return int((value >> 3) & 1u) + 2 * int((value >> 4) & 1u);
    };

    // Within each row the lists tile the captions' cells without overlap; row 4, for example, has
    // COMERR_VALID in cell 0, COMERR_FAULT in cells 1..2, AOUT_CONF in 3..5 and DEADT in 6..9.
    // Cells outside every list, such as UV_DIS and all of rows 6 and 7, stay plain cells.
    form.fields = {
        list("UV_TH", "Under Voltage Threshold", 0, 6, {"10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0", "13.5"}),
        list("OCTH", "Over Current Threshold", 0, 3, {"0.25", "0.50", "0.75", "1.00", "1.25", "1.50", "1.75", "2.00"}),
        list("OCFILT", "Over Current Filter Time (us)", 0, 0,
             {"0.50", "1.00", "1.50", "2.00", "2.50", "3.00", "3.50", "4.00"}),
        list("2LTOV", "Two Level Turn Off Voltage", 1, 6,
             {"8.91", "9.23", "9.58", "9.96", "10.39", "10.84", "11.35", "11.89"}),
        list("SCTH", "Short Circuit Threshold", 1, 3, {"0.50", "0.75", "1.00", "1.25", "1.50", "2.00", "2.50", "3.00"}),
        list("SCFILT", "Short Circuit Filter Time (ns)", 1, 0, {"400", "500", "600", "700", "800", "900", "1000", "1100"}),
        list("SEGDRV_DLY", "Segmented Drive Shutdown Delay (ns)", 2, 6,
             {"20", "40", "60", "80", "100", "120", "140", "160"}),
        list("SSD_CUR", "Soft Shutdown Current (A)", 2, 3,
             {"0.094", "0.186", "0.277", "0.367", "0.541", "0.704", "0.858", "0.996"}),
        list("SSDT", "Soft Shutdown Time (ns)", 2, 0, {"2000", "3000", "4000", "5000", "6000", "7000", "8000", "9000"}),
        list("DESAT_LEB", "Desat Leading Edge Blanking Time (ns)", 3, 8, {"400", "500", "600", "700"}),
        aoutSel,
        list("IDESAT", "IDESAT (uA)", 3, 3, {"250", "500", "750", "1000"}),
        list("DESAT_TH", "DESAT Threshold", 3, 0, {"3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "10.00"}),
        list("DEADT", "Deadtime (us)", 4, 6, deadTimes()),
        aoutConf,
        list("COMERR_FAULT", "Die/Die Comm Errors Before Fault Latch", 4, 1, {"1", "4", "8", "16"}),
        list("COMERR_VALID", "Valid Die/Die Msgs to Decrease Count", 4, 0, {"1", "4"}),
        list("WDTO", "Watchdog Timeout (us)", 5, 4, {"260", "500", "1000", "2000"}),
        list("VGEMON_DELAY", "PWM to Vge Monitor Delay (ns)", 5, 0,
             {"400", "600", "800", "1000", "1200", "1400", "1600", "1800", "2000", "2400", "2800", "3200", "3600",
              "4000", "4400", "4800"}),
    };
    return form;
}
