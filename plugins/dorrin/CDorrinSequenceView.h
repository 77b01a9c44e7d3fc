#pragma once

#include "CDorrinBaseView.h"

namespace templatea {
class SequencePanel;
}

// The plug-in's sequence list: edited, saved and loaded with the shared sequence panel, and
// run on its worker. Word steps show their reply in their own row; mode steps read SPE_MODE
// and answer it with the secured write ("Command Complete").
class CDorrinSequenceView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSequenceView(QWidget* parent = nullptr);
    ~CDorrinSequenceView() override;

    templatea::SequencePanel* Panel() const { return m_panel; }

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;
    void TakeHandedReply(const regrows::ReplyTag& tag, const std::uint8_t* bits, std::size_t count) override;
    void LoseReply(const regrows::ReplyTag& tag) override;
    bool AwaitsRepliesWhileHidden() const override;
    void PaintReply() override;

private:
    // Worker thread: what mode step `name` sends before its SPE_MODE reply completes it.
    bool SendModeStep(const QString& name, int ticket);

    templatea::SequencePanel* m_panel = nullptr;
};
