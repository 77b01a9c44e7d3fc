#pragma once

#include "CBase24View.h"
#include "JorvaneProfile.h"

// The "Status" group. Its form is not built yet: it announces 24-bit words and takes the
// firmware record like every view of the plug-in.
class CJorvaneStatusView : public CBase24View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvaneStatusView(QWidget* parent = nullptr) : CBase24View(jorvane::Profile(), regrows::FormSpec::Empty(5002), parent) {}
};
