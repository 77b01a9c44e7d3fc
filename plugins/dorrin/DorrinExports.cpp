// What the host binds by name.

#include "DorrinGroups.h"
#include "DorrinViewSpecs.h"
#include "TemplateAExports.h"

TEMPLATE_A_PLUGIN_EXPORTS(QStringLiteral("Dorrin"), dorrin::Groups(), dorrin::MarkerFile())
