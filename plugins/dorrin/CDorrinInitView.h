#pragma once

#include "CDorrinBaseView.h"

// The INIT register with its radio groups. "Goto Init + Init" reads SPE_MODE, answers its
// random code with the secured write of init mode, then writes the register.
class CDorrinInitView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinInitView(QWidget* parent = nullptr);

    void RunCommand(int command) override;

protected:
    void PaintReply() override;
};
