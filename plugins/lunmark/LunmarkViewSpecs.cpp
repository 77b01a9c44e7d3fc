#include "LunmarkViewSpecs.h"

#include "LabelTable.h"

using namespace templatea;

namespace lunmark {

ViewSpec CommandsViewSpec() { return ViewSpec::Form(2320); }
ViewSpec ConfigViewSpec() { return ViewSpec::Form(2321); }
ViewSpec SgtristateViewSpec() { return ViewSpec::Form(2336); }
ViewSpec SgWetLevel0ViewSpec() { return ViewSpec::Form(2338); }
ViewSpec SgWetLevel1ViewSpec() { return ViewSpec::Form(2339); }
ViewSpec SgWetLevel2ViewSpec() { return ViewSpec::Form(999); }
ViewSpec SpWetLevelViewSpec() { return ViewSpec::Form(2343); }
ViewSpec ContWetEnViewSpec() { return ViewSpec::Form(2322); }
ViewSpec IntEnViewSpec() { return ViewSpec::Form(2325); }
ViewSpec LpmConfigViewSpec() { return ViewSpec::Form(2327); }
ViewSpec WakeupViewSpec() { return ViewSpec::Form(2349); }
ViewSpec CompOnlyViewSpec() { return ViewSpec::Form(2326); }
ViewSpec LpmVtLevelViewSpec() { return ViewSpec::Form(2330); }
ViewSpec LpmPollLevelViewSpec() { return ViewSpec::Form(2328); }
ViewSpec LpmSlowPollViewSpec() { return ViewSpec::Form(2329); }
ViewSpec LpmDebounceViewSpec() { return ViewSpec::Form(2341); }
ViewSpec AmuxViewSpec() { return ViewSpec::Form(2319); }
ViewSpec TmViewSpec() { return ViewSpec::Form(2344); }
ViewSpec TestMode1ViewSpec() { return ViewSpec::Form(2345); }
ViewSpec TestMode2ViewSpec() { return ViewSpec::Form(2346); }
ViewSpec FuseViewSpec() { return ViewSpec::Form(2323); }
ViewSpec SgConfigViewSpec() { return ViewSpec::Form(2333); }
ViewSpec SpConfigViewSpec() { return ViewSpec::Form(2342); }
ViewSpec TmSupport0ViewSpec() { return ViewSpec::Form(2347); }

} // namespace lunmark
