#pragma once

#include "MicrocodeBuild.h"

namespace istrel {
// What the Istrel plug-in is: its name, groups and view classes, marker files and download ranges.
const microcode::MicrocodeBuild& Build();
}
