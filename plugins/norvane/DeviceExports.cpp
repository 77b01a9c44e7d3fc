// What the host binds by name, for the build being compiled.

#include "DeviceClasses.h"
#include "DeviceGroups.h"
#include "TemplateAExports.h"

TEMPLATE_A_PLUGIN_EXPORTS(QString::fromLatin1(thisbuild::Config().deviceName), thisbuild::Groups(),
                          QString::fromLatin1(thisbuild::Config().markerFile))
