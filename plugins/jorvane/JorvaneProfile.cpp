/*
 * Builds the plug-in's one Gate24Profile in a function-local static, filled by an immediately
 * invoked lambda on the first call and returned by reference afterwards.
 */
#include "JorvaneProfile.h"

const Gate24Profile& jorvane::Profile()
{
    using When = Gate24Profile::Notice::When;
    static const Gate24Profile profile = [] {
        Gate24Profile p;
        // Each text begins with a space because it follows other text. Below covers every version
        // under 5.4.6, so 5.4.8 and later match none of these three notices.
        p.notices = {
            {When::Below, {5, 4, 6},
             QStringLiteral(" may not work properly with this device. Please update it to version 5.4.6 if using a "
                            "revB translator board or 5.4.7 or later if using a revC translator board.")},
            {When::Exactly, {5, 4, 6},
             QStringLiteral(" is designed to work with a revB translator board. Please update it to version 5.4.7 or "
                            "later if using a revC translator board.")},
            {When::Exactly, {5, 4, 7},
             QStringLiteral(" is designed to work with a revC translator board. Please update it to version 5.4.6 if "
                            "using a revB translator board.")},
        };
        p.controlsFrom = FirmwareVersion{5, 4, 7};
        p.statusPacket = &Gate24Profile::FaultLinesOfCommand5;
        return p;
    }();
    return profile;
}
