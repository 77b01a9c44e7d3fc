#pragma once

#include <QString>

// Checks what the environment asks of the simulated dongle before the program starts:
// TAMBOR_USB_BACKEND=sim:<profile>, TAMBOR_SIM_CHIP and TAMBOR_SIM_FAULTS. Unknown names are
// refused, never silently replaced.
class SimEnvironment
{
public:
    // True when the simulated backend is selected (TAMBOR_USB_BACKEND=sim or sim:<profile>).
    static bool Selected();
    // Empty when every setting is understood; otherwise the lines to print on stderr, naming
    // what was not understood and what is known.
    static QString Problems();
};
