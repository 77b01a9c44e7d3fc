#pragma once

#include "Gate24Profile.h"

namespace jorvane {
// The gate driver's translator boards need dongle firmware 5.4.6 (revB) or 5.4.7 and later
// (revC); the board's line controls need 5.4.7. Status packets of command 5 carry its two
// fault lines.
const Gate24Profile& Profile();
}
