#pragma once

#include "MicrocodeBuild.h"

namespace quarrow {
// What the Quarrow plug-in is: its name, groups and view classes, marker files and download ranges.
const microcode::MicrocodeBuild& Build();
}
