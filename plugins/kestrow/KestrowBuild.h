#pragma once

#include "SmallModule.h"

// What the Kestrow build lists, maps and probes.
const SmallModule::Build& KestrowBuild();
