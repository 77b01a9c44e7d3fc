#pragma once

#include "FormSpec.h"

namespace jorvane {

// The status view's rows, in form order: the status and mask registers, the ADC request with
// its AMUX list, the BIST request and the ADC response.
enum StatusRow { Status1, StatusMask1, Status2, StatusMask2, Status3, AdcCommand, BistRequest, AdcResponse };

regrows::FormSpec StatusForm();

} // namespace jorvane
