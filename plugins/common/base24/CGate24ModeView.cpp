/*
 * Turns the mode page into a register form: two 24-bit mode registers plus one command per line
 * button, where each command's id is its index in LineButtons. RunCommand maps that id back to the
 * button and sends the button's dongle command and value as a data word, not as frames.
 * ShowModeControls shows or hides the command groups of lines that need newer firmware, and the
 * constructor sets their first visibility from the profile.
 */
#include "CGate24ModeView.h"

#include "CRegisterForm.h"
#include "Gate24Rows.h"

namespace {
// Every caption gets an empty first line, which the bit cell draws as a line break.
std::vector<QString> withBlankFirstLine(std::initializer_list<const char*> names)
{
    std::vector<QString> captions;
    for (const char* name : names)
        captions.push_back(QStringLiteral("\r\n") + QString::fromLatin1(name));
    return captions;
}
} // namespace

const std::vector<CGate24ModeView::LineButton>& CGate24ModeView::LineButtons()
{
    // Built once on first use; the two buttons of a group share one command byte and send value 1
    // for High, 0 for Low.
    static const std::vector<LineButton> buttons = {
        {"FSENB", "High", "FSENB.High", 7, 1, false},
        {"FSENB", "Low", "FSENB.Low", 7, 0, false},
        {"FSSTATEH", "High", "FSSTATEH.High", 9, 1, true},
        {"FSSTATEH", "Low", "FSSTATEH.Low", 9, 0, true},
        {"FSSTATEL", "High", "FSSTATEL.High", 8, 1, true},
        {"FSSTATEL", "Low", "FSSTATEL.Low", 8, 0, true},
        {"Enable VCC/VEE", "High", "VCCVEE.High", 10, 1, true},
        {"Enable VCC/VEE", "Low", "VCCVEE.Low", 10, 0, true},
    };
    return buttons;
}

regrows::FormSpec CGate24ModeView::ModeForm()
{
    regrows::FormSpec form;
    form.formId = 5001;
    form.rows.push_back(gate24::RegisterRow(
        QStringLiteral("MODE1"), QStringLiteral("Operating Mode 1  (0x00)"), 0x00,
        withBlankFirstLine({"OCSNS", "SCSNS", "DESAT", "ACTCLMP", "2LTO", "SSD", "TEMPSNS", "AMC", "SEGDRV", "AOUT"})));
    regrows::RowSpec mode2 = gate24::RegisterRow(
        QStringLiteral("MODE2"), QStringLiteral("Operating Mode 2  (0x01)"), 0x01,
        withBlankFirstLine({"_", "RESET", "CONFIG EN", "BIST", "_", "_", "FSISOEN", "_", "_", "_"}));
    mode2.readOnlyMask = 0x380; // cells 7..9: only replies set them
    form.rows.push_back(mode2);
    // The id is the button's position in LineButtons; for example, "FSSTATEH" Low gets id 3, and
    // Run sends command 9 with value 0.
    for (int i = 0; i < int(LineButtons().size()); ++i) {
        const LineButton& b = LineButtons()[std::size_t(i)];
        regrows::CommandSpec command;
        command.group = QString::fromLatin1(b.group);
        command.caption = QString::fromLatin1(b.caption);
        command.key = QString::fromLatin1(b.key);
        command.id = i;
        form.commands.push_back(command);
    }
    return form;
}

// Without controlsFrom every line is shown; with it, the newer lines stay hidden until
// OnFirmwareRecord calls ShowModeControls.
CGate24ModeView::CGate24ModeView(const Gate24Profile& profile, QWidget* parent) : CBase24View(profile, ModeForm(), parent)
{
    // Until a firmware record says otherwise, lines that need newer firmware stay hidden.
    ShowModeControls(!profile.controlsFrom.has_value());
}

void CGate24ModeView::ShowModeControls(bool show)
{
    // Both buttons of a group share one box, so the box is set twice; a group with no box is
    // skipped.
    for (const LineButton& b : LineButtons())
        if (b.needsNewFirmware)
            if (QWidget* box = Form()->CommandBox(QString::fromLatin1(b.group)))
                box->setVisible(show);
}

void CGate24ModeView::RunCommand(int command)
{
    const int id = Model().Spec().commands.at(command).id;
    // An id outside the table sends nothing.
    if (id < 0 || id >= int(LineButtons().size()))
        return;
    const LineButton& b = LineButtons()[std::size_t(id)];
    SendDataWord(b.command, b.value);
}
