#pragma once

#include "SmallModule.h"

// What the Rendle build lists, maps and probes.
const SmallModule::Build& RendleBuild();
