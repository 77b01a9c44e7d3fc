#pragma once

#include "CBase24View.h"
#include "JorvaneConfigForm.h"
#include "JorvaneProfile.h"

// The "Configuration" group: registers 0x02..0x09 with their field lists.
class CJorvaneConfigView : public CBase24View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvaneConfigView(QWidget* parent = nullptr)
        : CBase24View(jorvane::Profile(), jorvane::ConfigForm(), parent)
    {
    }
};
