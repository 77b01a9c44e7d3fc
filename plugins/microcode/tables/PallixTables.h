#pragma once

#include "RegisterRow.h"

// The register tables and register-table forms of the three-channel device.
namespace pallix {
microcode::RegisterRows ChannelRows();
microcode::RegisterRows MainRows();
microcode::RegisterRows IoRows();
microcode::RegisterRows DiagRows();

microcode::RegisterFormSpec ChanConfigForm();
microcode::RegisterFormSpec MainConfigForm();
microcode::RegisterFormSpec IoConfigForm();
microcode::RegisterFormSpec DiagConfigForm();
} // namespace pallix
