// What the host binds by name.

#include "Gate24Module.h"
#include "JorvaneGroups.h"
#include "TemplateAExports.h"

// The host link lives in the template module's state, where the 24-bit base reads it.
TEMPLATE_A_PLUGIN_EXPORTS(QStringLiteral("Jorvane"), jorvane::Groups(), jorvane::MarkerFiles())

// The views never drive the output pins: the callback is not kept.
TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction setOutputs)
{
    return gate24::Module().SetDigitalOutputFunction(setOutputs, false);
}

TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction dataWord)
{
    return gate24::Module().InitDataWordFunction(dataWord);
}
