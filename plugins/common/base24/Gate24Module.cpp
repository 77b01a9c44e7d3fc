#include "Gate24Module.h"

namespace gate24 {

void ModuleState::Reset()
{
    HostLink::Reset();
    m_firmwareWarned = false;
    m_replies.Reset();
}

ModuleState& Module()
{
    // Function-local so that it exists although nothing in a static library registers it.
    static ModuleState state;
    return state;
}

} // namespace gate24
