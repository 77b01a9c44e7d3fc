#pragma once

#include "SmallModule.h"

// What the Orrick build lists, maps and probes.
const SmallModule::Build& OrrickBuild();
