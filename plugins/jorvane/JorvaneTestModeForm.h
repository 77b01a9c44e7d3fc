#pragma once

#include "FormSpec.h"

#include <cstdint>

namespace jorvane {

// The test registers: 32 rows of eight cells, each one 8-bit page of a register (page in data
// bits 9..8), the lists that preset the test-bus selectors, and the passcode frame.
regrows::FormSpec TestModeForm();

// The rows the lists write into.
enum TestModeRow { AtbRow1 = 5, AtbRow2 = 6, DmuxRow = 7 };
// Write, register 20, passcode 0x1C6 in the data bits.
constexpr std::uint32_t kPasscodeFrame = 0xD1C600;

} // namespace jorvane
