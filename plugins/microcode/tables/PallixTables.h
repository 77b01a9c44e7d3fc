#pragma once

#include "MicrocodeForms.h"
#include "RegisterRow.h"

// The register tables and forms of the three-channel device.
namespace pallix {
microcode::RegisterRows ChannelRows();
microcode::RegisterRows MainRows();
microcode::RegisterRows IoRows();
microcode::RegisterRows DiagRows();

microcode::RegisterFormSpec ChanConfigForm();
microcode::RegisterFormSpec MainConfigForm();
microcode::RegisterFormSpec IoConfigForm();
microcode::RegisterFormSpec DiagConfigForm();

// The forms of the microcode and data RAM groups.
microcode::MicroCodeFormSpec MicroCodeForm();
microcode::DataRamFormSpec DataRamForm();
} // namespace pallix
