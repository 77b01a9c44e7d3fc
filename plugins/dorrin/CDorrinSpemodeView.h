#pragma once

#include "CDorrinBaseView.h"

// The SPE_MODE register and the secured mode changes: each reads the register and answers
// its random code, inverted, with the write that selects the mode.
class CDorrinSpemodeView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinSpemodeView(QWidget* parent = nullptr);

    void RunCommand(int command) override;

protected:
    void PaintReply() override;
};
