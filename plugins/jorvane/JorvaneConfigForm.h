#pragma once

#include "FormSpec.h"

namespace jorvane {
// The eight configuration registers 0x02..0x09 with the lists of their fields.
regrows::FormSpec ConfigForm();
}
