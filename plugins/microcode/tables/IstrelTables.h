#pragma once

#include "MicrocodeForms.h"
#include "RegisterRow.h"

// The second two-channel device: the tables of the first (QuarrowTables) with the rows that
// differ; "C:\Corvane.txt" adds two I/O rows of its variant.
namespace istrel {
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
} // namespace istrel
