// The plug-in's group map.

#include "DorrinGroups.h"

#include "CDorrinAmuxView.h"
#include "CDorrinCan01View.h"
#include "CDorrinFuseView.h"
#include "CDorrinInitView.h"
#include "CDorrinInterruptView.h"
#include "CDorrinLin01View.h"
#include "CDorrinLin23View.h"
#include "CDorrinModeView.h"
#include "CDorrinRamaView.h"
#include "CDorrinRambView.h"
#include "CDorrinReadallflagsView.h"
#include "CDorrinRegulatorView.h"
#include "CDorrinSequenceView.h"
#include "CDorrinSgfsView.h"
#include "CDorrinSgm0View.h"
#include "CDorrinSgm1View.h"
#include "CDorrinSgmtimerView.h"
#include "CDorrinSgwakeupView.h"
#include "CDorrinSgwudView.h"
#include "CDorrinSpemodeView.h"
#include "CDorrinTimersView.h"
#include "CDorrinTmView.h"
#include "CDorrinWdrefreshView.h"
#include "cDorrinSgtristateView.h"

using templatea::GroupEntry;

// Builds the group table once, on the first call, as a function-local static, and returns it by
// reference, so the same vector and its entries live for the rest of the program. Each entry pairs
// a group name with a view class's staticMetaObject and a Listed value. Every view class named
// here declares a Q_INVOKABLE constructor, which is what lets a QMetaObject construct it through
// newInstance.
const std::vector<GroupEntry>& dorrin::Groups()
{
    using L = GroupEntry::Listed;
    // All entries are L::Always except the last two, Test Mode and Fuses, which are L::WithMarker.
    // DorrinExports passes dorrin::MarkerFile() to the host next to this table. A new view needs
    // its header included above, plus one entry here with its name, meta-object and Listed value.
    static const std::vector<GroupEntry> groups = {
        {"Amux", &CDorrinAmuxView::staticMetaObject, L::Always},
        {"CAN 0", &CDorrinCan01View::staticMetaObject, L::Always},
        {"Init", &CDorrinInitView::staticMetaObject, L::Always},
        {"Interrupt", &CDorrinInterruptView::staticMetaObject, L::Always},
        {"LIN 01", &CDorrinLin01View::staticMetaObject, L::Always},
        {"LIN 23", &CDorrinLin23View::staticMetaObject, L::Always},
        {"Mode", &CDorrinModeView::staticMetaObject, L::Always},
        {"RAM A", &CDorrinRamaView::staticMetaObject, L::Always},
        {"RAM B", &CDorrinRambView::staticMetaObject, L::Always},
        {"Read All Flags", &CDorrinReadallflagsView::staticMetaObject, L::Always},
        {"Regulator", &CDorrinRegulatorView::staticMetaObject, L::Always},
        {"SGFS", &CDorrinSgfsView::staticMetaObject, L::Always},
        {"SGM0", &CDorrinSgm0View::staticMetaObject, L::Always},
        {"SGM1", &CDorrinSgm1View::staticMetaObject, L::Always},
        {"SGM Timer", &CDorrinSgmtimerView::staticMetaObject, L::Always},
        {"SG Tristate", &cDorrinSgtristateView::staticMetaObject, L::Always},
        {"SG Wakeup", &CDorrinSgwakeupView::staticMetaObject, L::Always},
        {"SG WUD", &CDorrinSgwudView::staticMetaObject, L::Always},
        {"SPE Mode", &CDorrinSpemodeView::staticMetaObject, L::Always},
        {"Timers", &CDorrinTimersView::staticMetaObject, L::Always},
        {"WD Refresh", &CDorrinWdrefreshView::staticMetaObject, L::Always},
        {"Sequencial Commands", &CDorrinSequenceView::staticMetaObject, L::Always},
        {"Test Mode", &CDorrinTmView::staticMetaObject, L::WithMarker},
        {"Fuses", &CDorrinFuseView::staticMetaObject, L::WithMarker},
    };
    // The reference stays valid after return because the vector is static; callers must not keep
    // pointers into a copy.
    return groups;
}
