#pragma once

#include "CBase24View.h"
#include "JorvaneProfile.h"

// The "Pulse Test" group. Its form is not built yet: it announces 24-bit words and takes the
// firmware record like every view of the plug-in.
class CJorvanePulseTestView : public CBase24View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvanePulseTestView(QWidget* parent = nullptr) : CBase24View(jorvane::Profile(), regrows::FormSpec::Empty(5004), parent) {}
};
