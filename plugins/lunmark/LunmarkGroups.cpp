// The plug-in's entry points and its group map.

#include "CLunmarkAmuxView.h"
#include "CLunmarkCommandsView.h"
#include "CLunmarkCompOnlyView.h"
#include "CLunmarkConfigView.h"
#include "CLunmarkContWetEnView.h"
#include "CLunmarkFuseView.h"
#include "CLunmarkIntEnView.h"
#include "CLunmarkLpmConfigView.h"
#include "CLunmarkLpmDebounceView.h"
#include "CLunmarkLpmPollLevelView.h"
#include "CLunmarkLpmSlowPollView.h"
#include "CLunmarkLpmVtLevelView.h"
#include "CLunmarkSequenceView.h"
#include "CLunmarkSgConfigView.h"
#include "CLunmarkSgWetLevel0View.h"
#include "CLunmarkSgWetLevel1View.h"
#include "CLunmarkSgWetLevel2View.h"
#include "CLunmarkSgtristateView.h"
#include "CLunmarkSpConfigView.h"
#include "CLunmarkSpWetLevelView.h"
#include "CLunmarkTestMode1View.h"
#include "CLunmarkTestMode2View.h"
#include "CLunmarkTmSupport0View.h"
#include "CLunmarkTmView.h"
#include "CLunmarkWakeupView.h"
#include "LunmarkGroups.h"
#include "LunmarkViewSpecs.h"
#include "TemplateAModule.h"

using templatea::GroupEntry;

// Returns the plug-in's views as a list of entries, and the exports pass this same list to the
// host. Each entry pairs a display name with the meta-object of the view class behind it and a
// listing rule. The view classes have Q_INVOKABLE constructors, so each can be created from its
// meta-object alone.
const std::vector<GroupEntry>& lunmark::Groups()
{
    using L = GroupEntry::Listed;
    // Built once on first call and kept for the program's life, so callers may hold the returned
    // reference. Entries keep their written order. The first eighteen carry Always, the three
    // test-mode views and Fuses carry WithMarker, and the last three carry Never; what each rule
    // does belongs to GroupEntry::Listed. Adding a view takes its header include and one entry
    // here. The names are shown text and stay spelled as they stand, including "Sequencial
    // Commands".
    static const std::vector<GroupEntry> groups = {
        {"Commands", &CLunmarkCommandsView::staticMetaObject, L::Always},
        {"Configuration", &CLunmarkConfigView::staticMetaObject, L::Always},
        {"Tristate", &CLunmarkSgtristateView::staticMetaObject, L::Always},
        {"SG Wetting Level 0", &CLunmarkSgWetLevel0View::staticMetaObject, L::Always},
        {"SG Wetting Level 1", &CLunmarkSgWetLevel1View::staticMetaObject, L::Always},
        {"SG Wetting Level 2", &CLunmarkSgWetLevel2View::staticMetaObject, L::Always},
        {"SP Wetting Level", &CLunmarkSpWetLevelView::staticMetaObject, L::Always},
        {"Cont Wet Enable", &CLunmarkContWetEnView::staticMetaObject, L::Always},
        {"Interrupt Enable", &CLunmarkIntEnView::staticMetaObject, L::Always},
        {"LPM Configuration", &CLunmarkLpmConfigView::staticMetaObject, L::Always},
        {"LPM Wakeup Enable", &CLunmarkWakeupView::staticMetaObject, L::Always},
        {"LPM Comp Only", &CLunmarkCompOnlyView::staticMetaObject, L::Always},
        {"LPM VT Level", &CLunmarkLpmVtLevelView::staticMetaObject, L::Always},
        {"LPM Poll Level", &CLunmarkLpmPollLevelView::staticMetaObject, L::Always},
        {"LPM Slow Poll", &CLunmarkLpmSlowPollView::staticMetaObject, L::Always},
        {"LPM Debounce", &CLunmarkLpmDebounceView::staticMetaObject, L::Always},
        {"Amux", &CLunmarkAmuxView::staticMetaObject, L::Always},
        {"Sequencial Commands", &CLunmarkSequenceView::staticMetaObject, L::Always},
        {"Test Mode 0", &CLunmarkTmView::staticMetaObject, L::WithMarker},
        {"Test Mode 1", &CLunmarkTestMode1View::staticMetaObject, L::WithMarker},
        {"Test Mode 2", &CLunmarkTestMode2View::staticMetaObject, L::WithMarker},
        {"Fuses", &CLunmarkFuseView::staticMetaObject, L::WithMarker},
        {"SG Configuration", &CLunmarkSgConfigView::staticMetaObject, L::Never},
        {"SP Configuration", &CLunmarkSpConfigView::staticMetaObject, L::Never},
        {"Test Mode Support", &CLunmarkTmSupport0View::staticMetaObject, L::Never},
    };
    return groups;
}
