// The group map of the build being compiled.

#include "DeviceGroups.h"

#include "DeviceClasses.h"

using templatea::GroupEntry;

// Builds the list once, on the first call, through a lambda run inside a function-local static,
// and returns that same vector by reference on every later call. Config() is read only at that
// moment, so lpmExtras stays fixed for the life of the process.
const std::vector<GroupEntry>& thisbuild::Groups()
{
    static const std::vector<GroupEntry> groups = [] {
        using L = GroupEntry::Listed;
        // Mapped in both builds, listed only where the chip has them.
        const L lpmExtras = Config().listsSlowPollAndDebounce ? L::Always : L::Never;
        // There are 24 groups. The four test groups carry WithMarker, and the SG configuration, SP
        // configuration and test mode support groups carry Never. The two LPM extras take
        // lpmExtras, which is Never in a build whose config clears listsSlowPollAndDebounce, as
        // Morvell's does.
        return std::vector<GroupEntry>{
            {"Commands", &CommandsView::staticMetaObject, L::Always},
            {"Configuration", &ConfigView::staticMetaObject, L::Always},
            {"Tristate", &SgtristateView::staticMetaObject, L::Always},
            {"SG Wetting Level 0", &SgWetLevel0View::staticMetaObject, L::Always},
            {"SG Wetting Level 1", &SgWetLevel1View::staticMetaObject, L::Always},
            {"SP Wetting Level", &SpWetLevelView::staticMetaObject, L::Always},
            {"Cont Wet Enable", &ContWetEnView::staticMetaObject, L::Always},
            {"Interrupt Enable", &IntEnView::staticMetaObject, L::Always},
            {"LPM Configuration", &LpmConfigView::staticMetaObject, L::Always},
            {"LPM Wakeup Enable", &WakeupView::staticMetaObject, L::Always},
            {"LPM Comp Only", &CompOnlyView::staticMetaObject, L::Always},
            {"LPM VT Level", &LpmVtLevelView::staticMetaObject, L::Always},
            {"LPM Poll Level", &LpmPollLevelView::staticMetaObject, L::Always},
            {"LPM Slow Poll", &LpmSlowPollView::staticMetaObject, lpmExtras},
            {"LPM Debounce", &LpmDebounceView::staticMetaObject, lpmExtras},
            {"Amux", &AmuxView::staticMetaObject, L::Always},
            {"Sequencial Commands", &SequenceView::staticMetaObject, L::Always},
            {"Test Mode 0", &TmView::staticMetaObject, L::WithMarker},
            {"Test Mode 1", &TestMode1View::staticMetaObject, L::WithMarker},
            {"Test Mode 2", &TestMode2View::staticMetaObject, L::WithMarker},
            {"Fuses", &FuseView::staticMetaObject, L::WithMarker},
            {"SG Configuration", &SgConfigView::staticMetaObject, L::Never},
            {"SP Configuration", &SpConfigView::staticMetaObject, L::Never},
            {"Test Mode Support", &TmSupport0View::staticMetaObject, L::Never},
        };
    }();
    return groups;
}
