/*
 * Maps a device name to the register-group names the tree shows under it, and a group name back to
 * the meta-object of the view class that displays it. Both lookups walk the same kGroups table, so
 * its order is the tree order and its names are the keys viewClass matches. The test-mode group
 * sits outside the table and is added last, only for one device and only while a marker file
 * exists.
 */
#include "BrenlowViewClasses.h"

#include "AppPaths.h"
#include "CBrenlowBatterySwitch.h"
#include "CBrenlowIgnition1.h"
#include "CBrenlowIgnition2.h"
#include "CBrenlowInjector1.h"
#include "CBrenlowInjector2.h"
#include "CBrenlowLampDriver.h"
#include "CBrenlowO2Heater.h"
#include "CBrenlowOffOnPower.h"
#include "CBrenlowRelay1.h"
#include "CBrenlowRelay2.h"
#include "CBrenlowTachDriver.h"
#include "CBrenlowTestView.h"
#include "CBrenlowVRS.h"
#include "CBrenlowWatchdog.h"

namespace {
struct Group
{
    const char* name;
    const QMetaObject* cls;
    // When true, groups() lists the entry only when the device is the one compared first in
    // groups(); the other accepted device skips it.
    bool brenlowOnly; // "Caddox" lacks the second injector and ignition channel
};

// Order here is the order groups() returns, and names must stay unique, since viewClass returns
// the first match.
const Group kGroups[] = {
    {"Injector 1 Driver", &CBrenlowInjector1::staticMetaObject, false},
    {"Injector 2 Driver", &CBrenlowInjector2::staticMetaObject, true},
    {"Relay 1 Driver", &CBrenlowRelay1::staticMetaObject, false},
    {"Relay 2 Driver", &CBrenlowRelay2::staticMetaObject, false},
    {"Tachometer Driver", &CBrenlowTachDriver::staticMetaObject, false},
    {"Lamp Driver", &CBrenlowLampDriver::staticMetaObject, false},
    {"Battery Switch", &CBrenlowBatterySwitch::staticMetaObject, false},
    {"O2 Heater Pre-Driver", &CBrenlowO2Heater::staticMetaObject, false},
    {"Ignition 1 Pre-Driver", &CBrenlowIgnition1::staticMetaObject, false},
    {"Ignition 2 Pre-Driver", &CBrenlowIgnition2::staticMetaObject, true},
    {"Watchdog", &CBrenlowWatchdog::staticMetaObject, false},
    {"VRS Parameters", &CBrenlowVRS::staticMetaObject, false},
    {"OFF/ON Control & Rev #", &CBrenlowOffOnPower::staticMetaObject, false},
};

const char* const kTestModeGroup = "Test Mode Registers";
const char* const kTestModeMarker = "C:\\BrenlowTM.txt";
} // namespace

QStringList BrenlowViewClasses::groups(const QString& device)
{
    // Any name other than the two compared here gets an empty list, so an unrecognised device
    // shows no groups.
    const bool brenlow = device == QLatin1String("Brenlow");
    if (!brenlow && device != QLatin1String("Caddox"))
        return {};
    QStringList names;
    for (const Group& group : kGroups) {
        if (brenlow || !group.brenlowOnly)
            names << QString::fromLatin1(group.name);
    }
    // The marker is checked on every call, so creating or removing the file changes the next
    // listing; when present, the test group always comes last.
    if (brenlow && AppPaths::markerExists(QString::fromLatin1(kTestModeMarker)))
        names << QString::fromLatin1(kTestModeGroup);
    return names;
}

const QMetaObject* BrenlowViewClasses::viewClass(const QString& group)
{
    // The device plays no part here: a group listed for only one device still resolves by name,
    // and matching is exact and case-sensitive.
    for (const Group& g : kGroups) {
        if (group == QLatin1String(g.name))
            return g.cls;
    }
    if (group == QLatin1String(kTestModeGroup))
        return &CBrenlowTestView::staticMetaObject;
    return nullptr;
}
