#pragma once

#include "HostLink.h"

namespace microcode {

// What one microcode plug-in holds for all its views: the host's callbacks (Init's pair kept
// by the plug-in template's module state, the digital-output and data-word callbacks here).
// Lives in the static base library, so each plug-in has its own.
class MicrocodeModule : public templatea::HostLink
{
};

MicrocodeModule& Module();

} // namespace microcode
