/*
 * Keeps the fixed list of secured mode changes and maps between a command's place in it, its step
 * name and the SPE_MODE write that answers a reply.
 */
#include "SpeModeCommands.h"

#include "LabelTable.h"

namespace dorrin {

const std::vector<SpeModeCommand>& SpeModeCommands::All()
{
    // Built once, on the first call; a command's place here is what FirstModeCommand offsets and
    // what Find returns.
    static const std::vector<SpeModeCommand> commands = {
        {LabelTable::GotoResetMode, SpeMode::Reset, false, false, "Go To Reset Mode", "RESETMODE"},
        {LabelTable::GotoInitMode, SpeMode::Init, false, false, "Go To INIT Mode", "INITMODE"},
        {LabelTable::GotoFlashMode, SpeMode::Flash, false, false, "Go To Flash Mode", "FLASHMODE"},
        {LabelTable::ResetSgInputs, SpeMode::ResetSgInputs, false, false, "Reset SG Inputs", "RESETSG"},
        {LabelTable::GotoInitWithWdRefresh, SpeMode::Init, false, true, "Go To INIT with WD Refresh", "INITREFRESH"},
        {LabelTable::AssertSafebPin, SpeMode::Init, true, false, "Assert SAFEb pin", "SAFEB"},
    };
    return commands;
}

int SpeModeCommands::Find(const QString& stepName)
{
    const auto& all = All();
    for (int i = 0; i < int(all.size()); ++i)
        if (stepName == LabelTable::Text(all[i].stepLabel))
            return i;
    return -1;
}

QStringList SpeModeCommands::StepNames()
{
    QStringList names;
    for (const SpeModeCommand& c : All())
        names << LabelTable::Text(c.stepLabel);
    return names;
}

std::uint32_t SpeModeCommands::AnswerWord(int index, std::uint32_t reply)
{
    const SpeModeCommand& c = All().at(std::size_t(index));
    // Only the reply's low byte carries the code, e.g. reply 0x12A5 is answered from 0xA5; at()
    // throws std::out_of_range for an index outside the six commands.
    return SecureModeWord(std::uint8_t(reply), c.mode, c.keepBits67);
}

} // namespace dorrin
