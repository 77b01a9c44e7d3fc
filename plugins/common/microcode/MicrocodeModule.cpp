#include "MicrocodeModule.h"

namespace microcode {

MicrocodeModule& Module()
{
    // Function-local so that the object exists although nothing in a static library
    // registers it.
    static MicrocodeModule module;
    return module;
}

} // namespace microcode
