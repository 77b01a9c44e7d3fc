// The status view's registers as data.

#include "JorvaneStatusForm.h"

#include "CellCaptions.h"
#include "FieldBinding.h"
#include "Gate24Rows.h"

namespace jorvane {

regrows::FormSpec StatusForm()
{
    using gate24::RegisterRow;
    using F = CellCaptions::Field;
    auto captions = [](std::initializer_list<F> fields) { return CellCaptions::Of(fields); };

    regrows::FormSpec form;
    form.formId = 5002;
    // This order must follow StatusRow, because the lines below index form.rows by its values; the
    // ADC command and ADC response rows share address 0x10.
    form.rows = {
        RegisterRow(QStringLiteral("STAT1"), QStringLiteral("Status 1  (0x0A)"), 0x0A,
                    captions({{"OC"}, {"SC"}, {"DESAT"}, {"CLAMP"}, {"OTW"}, {"OTSD"}, {"OTSD_IC"}, {"VSUPOV"},
                              {"VCCREG UV"}, {"VCCOV"}})),
        RegisterRow(QStringLiteral("MASK1"), QStringLiteral("Status Mask 1  (0x0B)"), 0x0B,
                    captions({{"_", 3}, {"CLAMPM"}, {"OTWM"}, {"OTSDM"}, {"_"}, {"VSUPOVM"}, {"VCCREG UVM"},
                              {"VCCOVM"}})),
        RegisterRow(QStringLiteral("STAT2"), QStringLiteral("Status 2  (0x0C)"), 0x0C,
                    captions({{"VEE"}, {"VREF UV"}, {"COM ERR"}, {"WDOG FLT"}, {"VGE FLT"}, {"CONFCRC ERR"},
                              {"SPIERR"}, {"DTFLT"}, {"VDD UVOV"}, {"BIST FAIL"}})),
        RegisterRow(QStringLiteral("MASK2"), QStringLiteral("Status Mask 2  (0x0D)"), 0x0D,
                    captions({{"VEEM"}, {"VREF UVM"}, {"COM ERRM"}, {"WDOG FLTM"}, {"VGE FLTM"}, {"CONFCRC ERRM"},
                              {"SPIERRM"}, {"DTFLTM"}, {"_", 2}})),
        RegisterRow(QStringLiteral("STAT3"), QStringLiteral("Status 3  (0x0E)"), 0x0E,
                    captions({{"VGE"}, {"INTB"}, {"FSENB"}, {"FSSTATE"}, {"PWMALT"}, {"PWM"}, {"FSISO"}, {"_", 3}})),
        RegisterRow(QStringLiteral("ADCCMD"), QStringLiteral("Request ADC Command  (0x10)"), 0x10,
                    captions({{"AMUXSEL", 3}, {"_", 7}})),
        RegisterRow(QStringLiteral("BIST"), QStringLiteral("Request BIST Register  (0x11)"), 0x11,
                    captions({{"REQBIST", 10}})),
        RegisterRow(QStringLiteral("ADCRSP"), QStringLiteral("Request ADC Response  (0x10)"), 0x10,
                    captions({{"ADCVAL", 10}})),
    };
    form.rows[StatusMask2].note = QStringLiteral("0 = Fault not latched or reported, PWM remains enabled");
    // Requests are read, never written; the response row only shows what the ADC read brought.
    // Their buttons are there all the same and do nothing.
    form.rows[AdcCommand].writeWord.reset();
    // The ADC request's read is shown on row AdcResponse, which has no read word of its own.
    form.rows[AdcCommand].paintRow = AdcResponse;
    form.rows[BistRequest].writeWord.reset();
    // The BIST request keeps only its read word and has no value label.
    form.rows[BistRequest].valueFormat.clear();
    form.rows[AdcResponse].readWord.reset();
    // With both words removed and no value label, the ADCVAL cells change only through the ADC
    // request's read.
    form.rows[AdcResponse].writeWord.reset();
    form.rows[AdcResponse].valueFormat.clear();

    // The AMUX selection: the row is cleared, AMUXSEL 0 and 1 take the entry's position.
    regrows::FieldSpec amux;
    amux.key = QStringLiteral("AMUX");
    amux.title = QStringLiteral("AMUX");
    amux.row = AdcCommand;
    // Two cells are enough to number the four entries, so AMUXSEL's third cell (cell 2) is never
    // set by the list.
    amux.cells = {0, 1};
    // 0x3FF covers bits 0..9, which are all ten cells, so every pick clears the whole row first;
    // VCC (position 2) then leaves only cell 1 set.
    amux.clearMask = 0x3FF;
    amux.entries = regrows::FieldBinding::Positional(
        {QStringLiteral("IGBT Temp"), QStringLiteral("AMUX"), QStringLiteral("VCC"), QStringLiteral("HV Dom Temp")});
    amux.inRowBox = true;
    // The field is added after the rows, so its row index AdcCommand (5) already exists.
    form.fields.push_back(amux);
    return form;
}

} // namespace jorvane
