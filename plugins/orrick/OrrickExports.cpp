// What the host binds by name.

#include "Gate24Module.h"
#include "OrrickBuild.h"
#include "SmallExports.h"

TAMBOR_SMALL_PLUGIN_NAME_EXPORTS(OrrickBuild)

// The views never drive the output pins: the callback is not kept.
TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction setOutputs)
{
    return gate24::Module().SetDigitalOutputFunction(setOutputs, false);
}

// The 24-bit base sends the views' dongle commands.
TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction dataWord)
{
    return gate24::Module().InitDataWordFunction(dataWord);
}
