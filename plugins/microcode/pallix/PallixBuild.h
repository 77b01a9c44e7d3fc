#pragma once

#include "MicrocodeBuild.h"

namespace pallix {
// What the Pallix plug-in is: its name, groups and view classes, marker files and download ranges.
const microcode::MicrocodeBuild& Build();
}
