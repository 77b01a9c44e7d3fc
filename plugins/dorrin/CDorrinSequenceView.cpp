#include "CDorrinSequenceView.h"

#include "DorrinWord.h"
#include "SequencePanel.h"
#include "SpeModeCommands.h"
#include "TemplateAModule.h"

#include <QVBoxLayout>

using templatea::SequencePanel;
using templatea::SequenceRunner;

namespace {
constexpr int kSequenceForm = 1000;
// The reply to a word step; arg = the step's ticket.
constexpr int kStepReply = regrows::ReplyTag::FirstViewAction;
// The SPE_MODE reply of a mode step: + the SpeModeCommands index; arg = the step's ticket.
constexpr int kModeStepReply = regrows::ReplyTag::FirstViewAction + 10;
} // namespace

CDorrinSequenceView::CDorrinSequenceView(QWidget* parent)
    : CDorrinBaseView(regrows::FormSpec::Empty(kSequenceForm), parent)
{
    SequencePanel::Sender sender;
    sender.sendWord = [this](std::uint32_t word) { return SendWord(word); };
    sender.sendStepWord = [this](std::uint32_t word, int ticket) {
        return SendExpecting(word, {kStepReply, -1, ticket});
    };
    sender.modeStep = [this](const QString& name, int ticket) { return SendModeStep(name, ticket); };
    m_panel = new SequencePanel(&templatea::Module().SequenceSteps(), std::move(sender), this,
                                SequencePanel::Controls{false, false});
    SequenceRunner::Rules rules;
    rules.dataSteps = false;
    rules.strictValues = true;
    rules.modeSteps = dorrin::SpeModeCommands::StepNames();
    m_panel->Runner().SetRules(rules);
    // A step's frame is given up when the step is: a late reply is nobody's, never a later row's.
    Replies().SetTimeout(SequenceRunner::kReplyTimeout);
    ContentLayout()->insertWidget(0, m_panel, 1);
}

CDorrinSequenceView::~CDorrinSequenceView()
{
    // The runner calls into this view; it must be gone before the view is.
    m_panel->Shutdown();
}

void CDorrinSequenceView::OnInitialUpdate()
{
    const bool first = !Initialised();
    CDorrinBaseView::OnInitialUpdate();
    if (first)
        m_panel->RefreshList();
}

void CDorrinSequenceView::OnShowWindow(bool show)
{
    const bool wasInitialised = Initialised();
    CDorrinBaseView::OnShowWindow(show);
    // Steps recorded by other views since the last show appear.
    if (show && wasInitialised)
        m_panel->RefreshList();
}

LRESULT CDorrinSequenceView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CDorrinBaseView::OnSpiData(wParam, lParam);
    // A reply that was owed has come: the next step may be waiting for exactly that.
    m_panel->Runner().Wake();
    return result;
}

void CDorrinSequenceView::TakeHandedReply(const regrows::ReplyTag& tag, const std::uint8_t* bits, std::size_t count)
{
    CDorrinBaseView::TakeHandedReply(tag, bits, count);
    m_panel->Runner().Wake();
}

void CDorrinSequenceView::LoseReply(const regrows::ReplyTag& tag)
{
    // The step whose frame it was is over at once rather than after its wait.
    const int mode = tag.action - kModeStepReply;
    if (tag.action == kStepReply || (mode >= 0 && mode < int(dorrin::SpeModeCommands::All().size())))
        m_panel->Runner().OnLost(tag.arg);
}

// A run goes on while another view is shown; its steps' replies reach it from there.
bool CDorrinSequenceView::AwaitsRepliesWhileHidden() const { return m_panel->Running(); }

bool CDorrinSequenceView::SendModeStep(const QString& name, int ticket)
{
    const int index = dorrin::SpeModeCommands::Find(name);
    if (index < 0)
        return false;
    if (dorrin::SpeModeCommands::All()[std::size_t(index)].refreshFirst && !SendWord(dorrin::kSimpleRefreshWord))
        return false;
    return SendExpecting(dorrin::ReadWord(dorrin::kSpeModeRegister), {kModeStepReply + index, -1, ticket});
}

void CDorrinSequenceView::PaintReply()
{
    const regrows::ReplyTag& tag = CurrentReply();
    SequenceRunner& runner = m_panel->Runner();
    if (tag.action == kStepReply) {
        runner.OnReply(tag.arg, ReplyWord());
        return;
    }
    const int index = tag.action - kModeStepReply;
    if (index < 0 || index >= int(dorrin::SpeModeCommands::All().size()))
        return;
    // A step that gave up changes no mode later, out of the sequence's order.
    if (runner.AwaitedTicket() != tag.arg)
        return;
    const bool sent = SendWord(dorrin::SpeModeCommands::AnswerWord(index, ReplyWord()));
    runner.OnResult(tag.arg, QStringLiteral("Command Complete"), sent);
}
