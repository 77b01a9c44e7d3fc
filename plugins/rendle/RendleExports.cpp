// What the host binds by name.

#include "RendleBuild.h"
#include "SmallExports.h"

TAMBOR_SMALL_PLUGIN_EXPORTS(RendleBuild)
