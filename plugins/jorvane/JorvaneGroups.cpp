// The plug-in's group map.

#include "JorvaneGroups.h"

#include "CJorvaneConfigView.h"
#include "CJorvaneDaisyChainView.h"
#include "CJorvaneModeView.h"
#include "CJorvanePulseTestView.h"
#include "CJorvaneStatusView.h"
#include "CJorvaneTestModeView.h"

using templatea::GroupEntry;

const std::vector<GroupEntry>& jorvane::Groups()
{
    using L = GroupEntry::Listed;
    // A function-local static that is built on the first call and returned by reference, so every
    // call yields the same six entries in this listing order; only TestMode is marked WithMarker
    // and the other five are Always.
    static const std::vector<GroupEntry> groups = {
        {"Mode", &CJorvaneModeView::staticMetaObject, L::Always},
        {"Configuration", &CJorvaneConfigView::staticMetaObject, L::Always},
        {"Status", &CJorvaneStatusView::staticMetaObject, L::Always},
        {"Pulse Test", &CJorvanePulseTestView::staticMetaObject, L::Always},
        {"Daisy Chain", &CJorvaneDaisyChainView::staticMetaObject, L::Always},
        {"TestMode", &CJorvaneTestModeView::staticMetaObject, L::WithMarker},
    };
    return groups;
}

QStringList jorvane::MarkerFiles()
{
    // Two absolute Windows paths, the root-level one first; a new list is built on each call.
    return {QStringLiteral("C:\\JorvaneTM.txt"), QStringLiteral("C:\\TestMode\\JorvaneTM.txt")};
}
