#pragma once

#include "CDorrinBaseView.h"

// The seven flag banks on one page, each with its own Read; "Read All Flags" reads them one
// after the other, each when the bank before has been painted.
class CDorrinReadallflagsView : public CDorrinBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CDorrinReadallflagsView(QWidget* parent = nullptr);

    void RunCommand(int command) override;
    bool Chaining() const { return m_chain; }

protected:
    void PaintReply() override;

private:
    // Set by "Read All Flags", cleared when the last bank is painted. A chain whose reply is
    // lost stops where it is and goes on from the next bank read by hand.
    bool m_chain = false;
};
