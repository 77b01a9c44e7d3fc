#include "CDorrinSpemodeView.h"

#include "DorrinViewSpecs.h"
#include "SpeModeCommands.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {
// The SPE_MODE reply a mode command answers; arg = the command.
constexpr int kModeRead = regrows::ReplyTag::FirstViewAction;
} // namespace

CDorrinSpemodeView::CDorrinSpemodeView(QWidget* parent) : CDorrinBaseView(dorrin::SpemodeViewSpec(), parent)
{
    // Each "> Seq" beside what it records: the read's beside Read, the write's beside Write.
    auto* read = findChild<QPushButton*>(QStringLiteral("REG.Read"));
    auto* readStep = findChild<QPushButton*>(QStringLiteral("READSEQ.Seq"));
    auto* line = read ? qobject_cast<QBoxLayout*>(read->parentWidget()->layout()) : nullptr;
    if (readStep && line) {
        for (int i = 0; i < line->count(); ++i) {
            if (auto* sub = qobject_cast<QBoxLayout*>(line->itemAt(i)->layout()); sub && sub->indexOf(read) >= 0) {
                sub->removeWidget(readStep);
                sub->insertWidget(sub->indexOf(read) + 1, readStep);
            }
        }
    }
}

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
