#pragma once

#include "MicrocodeForms.h"
#include "RegisterRow.h"

// The register tables and forms of the first two-channel device. The second
// two-channel device's tables (IstrelTables) are these with a few rows changed.
namespace quarrow {
microcode::RegisterRows ChannelRows();
microcode::RegisterRows MainRows();
microcode::RegisterRows IoRows();
microcode::RegisterRows DiagRows();

// A two-channel form: the control ids both two-channel devices share.
microcode::RegisterFormSpec Form(int formId, const char* caption, int firstCellId, microcode::RegisterRows (*rows)());

microcode::RegisterFormSpec ChanConfigForm();
microcode::RegisterFormSpec MainConfigForm();
microcode::RegisterFormSpec IoConfigForm();
microcode::RegisterFormSpec DiagConfigForm();

// The forms of the microcode and data RAM groups.
microcode::MicroCodeFormSpec MicroCodeForm();
microcode::DataRamFormSpec DataRamForm();
} // namespace quarrow
