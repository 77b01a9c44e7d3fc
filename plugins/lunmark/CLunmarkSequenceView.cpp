#include "CLunmarkSequenceView.h"

#include "SequencePanel.h"
#include "TemplateAModule.h"

#include <QVBoxLayout>

CLunmarkSequenceView::CLunmarkSequenceView(QWidget* parent) : CLunmarkBaseView(templatea::ViewSpec::Form(2332), parent)
{
    templatea::SequencePanel::Sender sender;
    sender.sendWord = [this](std::uint32_t word) {
        replyPending = true;
        const bool ok = SendWord(word);
        if (!ok)
            replyPending = false;
        return ok;
    };
    sender.sendCode = [this](std::uint8_t code) { SendCode(code); };
    m_panel = new templatea::SequencePanel(&templatea::Module().SequenceSteps(), std::move(sender), this);
    ContentLayout()->insertWidget(0, m_panel, 1);
}

CLunmarkSequenceView::~CLunmarkSequenceView()
{
    // The runner calls into this view; it must be gone before the view is.
    m_panel->Shutdown();
}

void CLunmarkSequenceView::OnInitialUpdate()
{
    if (m_initialised)
        return;
    CLunmarkBaseView::OnInitialUpdate();
    m_panel->RefreshList();
}

void CLunmarkSequenceView::OnShowWindow(bool show)
{
    const bool wasInitialised = m_initialised;
    CLunmarkBaseView::OnShowWindow(show);
    // Steps recorded by other views since the last show appear.
    if (show && wasInitialised)
        m_panel->RefreshList();
}

void CLunmarkSequenceView::PaintReply() { m_panel->OnReply(ReplyWord()); }
