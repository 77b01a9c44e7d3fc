// What the host binds by name.

#include "KestrowBuild.h"
#include "SmallExports.h"

TAMBOR_SMALL_PLUGIN_EXPORTS(KestrowBuild)
