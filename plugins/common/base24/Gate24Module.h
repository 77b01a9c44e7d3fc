#pragma once

#include "Gate24ReplyTracker.h"
#include "HostLink.h"

namespace gate24 {

// What one plug-in built on the 24-bit base holds for all its views: the host's callbacks
// (Init's pair kept by the plug-in template's module state; the plug-ins on this base never
// drive the dongle's outputs, so that callback is not kept), the reply tracker and the
// once-per-run firmware notice. Lives in the static base library, so every plug-in that links
// it has its own.
class ModuleState : public templatea::HostLink
{
public:

    // Set once any view has shown a firmware notice.
    bool FirmwareWarned() const { return m_firmwareWarned; }
    void SetFirmwareWarned() { m_firmwareWarned = true; }

    Gate24ReplyTracker& Replies() { return m_replies; }

    // Back to the state after loading (tests).
    void Reset();

private:
    bool m_firmwareWarned = false;
    Gate24ReplyTracker m_replies;
};

ModuleState& Module();

} // namespace gate24
