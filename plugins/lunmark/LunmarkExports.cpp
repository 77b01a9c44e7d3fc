// What the host binds by name.

#include "LunmarkGroups.h"
#include "LunmarkViewSpecs.h"
#include "TemplateAExports.h"

TEMPLATE_A_PLUGIN_EXPORTS(QStringLiteral("Lunmark"), lunmark::Groups(), lunmark::MarkerFile())
