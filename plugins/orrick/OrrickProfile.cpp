/*
 * Builds the Orrick profile once, on first call, in a static set by a lambda: a firmware notice
 * below 5.6.0 and CBaseView's status packet handler.
 */
#include "OrrickProfile.h"

#include "CBaseView.h"

const Gate24Profile& orrick::Profile()
{
    using When = Gate24Profile::Notice::When;
    static const Gate24Profile profile = [] {
        Gate24Profile p;
        p.notices = {{When::Below, {5, 6, 0},
                      QStringLiteral(" may not work properly with this device. Please update it to version 5.6.0.")}};
        p.statusPacket = &CBaseView::OnStatusPacket;
        return p;
    }();
    return profile;
}
