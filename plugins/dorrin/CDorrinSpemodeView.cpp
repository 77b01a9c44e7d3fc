#include "CDorrinSpemodeView.h"

#include "DorrinViewSpecs.h"
#include "SpeModeCommands.h"

namespace {
// The SPE_MODE reply a mode command answers; arg = the command.
constexpr int kModeRead = regrows::ReplyTag::FirstViewAction;
} // namespace

CDorrinSpemodeView::CDorrinSpemodeView(QWidget* parent) : CDorrinBaseView(dorrin::SpemodeViewSpec(), parent) {}

void CDorrinSpemodeView::RunCommand(int command)
{
    const int index = Model().Spec().commands.at(command).id - dorrin::FirstModeCommand;
    if (index < 0 || index >= int(dorrin::SpeModeCommands::All().size())) {
        CDorrinBaseView::RunCommand(command);
        return;
    }
    if (dorrin::SpeModeCommands::All()[std::size_t(index)].refreshFirst)
        SendWord(dorrin::kSimpleRefreshWord);
    SendExpecting(dorrin::ReadWord(dorrin::kSpeModeRegister), {kModeRead, 0, index});
}

void CDorrinSpemodeView::PaintReply()
{
    if (CurrentReply().action != kModeRead) {
        CDorrinBaseView::PaintReply();
        return;
    }
    // The cells show what was read, then the answer: only the reply to this command's own read
    // carries the code the chip expects back.
    PaintRow(0);
    Model().SetValue(0, dorrin::SpeModeCommands::AnswerWord(CurrentReply().arg, ReplyWord(0, 8)) & dorrin::kDataMask);
    RefreshRow(0);
    WriteRow(0);
}
