#include "CDorrinInitView.h"

#include "DorrinViewSpecs.h"
#include "DorrinWord.h"

namespace {
// The SPE_MODE reply that completes "Goto Init + Init".
constexpr int kInitModeRead = regrows::ReplyTag::FirstViewAction;
} // namespace

CDorrinInitView::CDorrinInitView(QWidget* parent) : CDorrinBaseView(dorrin::InitViewSpec(), parent) {}

void CDorrinInitView::RunCommand(int command)
{
    if (Model().Spec().commands.at(command).id != dorrin::GotoInitAndInit) {
        CDorrinBaseView::RunCommand(command);
        return;
    }
    SendExpecting(dorrin::ReadWord(dorrin::kSpeModeRegister), {kInitModeRead, -1, 0});
}

void CDorrinInitView::PaintReply()
{
    if (CurrentReply().action != kInitModeRead) {
        CDorrinBaseView::PaintReply();
        return;
    }
    // Only the answer to this view's own SPE_MODE read carries the code the chip expects back.
    SendWord(dorrin::SecureModeWord(std::uint8_t(ReplyWord(0, 8)), dorrin::SpeMode::Init));
    WriteRow(0);
}
