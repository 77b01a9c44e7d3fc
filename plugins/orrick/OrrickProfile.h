#pragma once

#include "Gate24Profile.h"

namespace orrick {

// How the Orrick views differ on the 24-bit base: one firmware notice below 5.6.0, no
// firmware-dependent controls, and the board's status packets (input on command 5, motor
// current on command 10).
const Gate24Profile& Profile();

} // namespace orrick
