#pragma once

#include "CBaseView.h"

// The one view of Rendle, the H-bridge driver's registers.
class CRendleRegisterView : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CRendleRegisterView(QWidget* parent = nullptr);

protected:
    void OnInitialUpdate() override;
};
