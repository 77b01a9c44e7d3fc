#pragma once

#include "CLunmarkBaseView.h"

namespace templatea {
class SequencePanel;
}

// "Sequencial Commands": the plug-in's sequence list as a table, edited, saved, loaded and run.
class CLunmarkSequenceView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSequenceView(QWidget* parent = nullptr);
    ~CLunmarkSequenceView() override;

    void PaintReply() override;
    templatea::SequencePanel* Panel() const { return m_panel; }

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;

private:
    templatea::SequencePanel* m_panel = nullptr;
};
