/*
 * Gives the Norvane view tests one place to reach each build and the view of each group. Table
 * pairs every group name with the function that builds that group's view spec from a build config.
 * SpecOf searches that table, and MappedGroups lists its names in the same order, so an index into
 * one matches the other. Builds holds the Norvane and Morvell builds, each with its own marker
 * file, the other build's marker and the groups it lists without a marker. OpenView looks up the
 * spec, builds the view from it, runs InitialUpdate and shows it, and CreateMarker makes an empty
 * file under drive C.
 */
#include "NorvaneTestSupport.h"

#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

#include <utility>

namespace norvanetest {

namespace {
// Morvell's list below is this one without "LPM Slow Poll" and "LPM Debounce"; both groups stay in
// Table, so the difference between the builds lives only in these two lists.
const QStringList kNorvaneAlways = {"Commands", "Configuration", "Tristate", "SG Wetting Level 0",
                                    "SG Wetting Level 1", "SP Wetting Level", "Cont Wet Enable", "Interrupt Enable",
                                    "LPM Configuration", "LPM Wakeup Enable", "LPM Comp Only", "LPM VT Level",
                                    "LPM Poll Level", "LPM Slow Poll", "LPM Debounce", "Amux", "Sequencial Commands"};
const QStringList kMorvellAlways = {"Commands", "Configuration", "Tristate", "SG Wetting Level 0",
                                    "SG Wetting Level 1", "SP Wetting Level", "Cont Wet Enable", "Interrupt Enable",
                                    "LPM Configuration", "LPM Wakeup Enable", "LPM Comp Only", "LPM VT Level",
                                    "LPM Poll Level", "Amux", "Sequencial Commands"};

const std::vector<std::pair<QString, SpecFunction>>& Table()
{
    using namespace norvane;
    // Built once, on the first call. The entry order here is the order MappedGroups returns, and
    // the forms array in FormsAndTheRegisterMap is indexed by that order, so reordering entries
    // means reordering it too.
    static const std::vector<std::pair<QString, SpecFunction>> table = {
        {"Commands", &CommandsViewSpec},         {"Configuration", &ConfigViewSpec},
        {"Tristate", &SgtristateViewSpec},       {"SG Wetting Level 0", &SgWetLevel0ViewSpec},
        {"SG Wetting Level 1", &SgWetLevel1ViewSpec}, {"SP Wetting Level", &SpWetLevelViewSpec},
        {"Cont Wet Enable", &ContWetEnViewSpec}, {"Interrupt Enable", &IntEnViewSpec},
        {"LPM Configuration", &LpmConfigViewSpec}, {"LPM Wakeup Enable", &WakeupViewSpec},
        {"LPM Comp Only", &CompOnlyViewSpec},    {"LPM VT Level", &LpmVtLevelViewSpec},
        {"LPM Poll Level", &LpmPollLevelViewSpec}, {"LPM Slow Poll", &LpmSlowPollViewSpec},
        {"LPM Debounce", &LpmDebounceViewSpec},  {"Amux", &AmuxViewSpec},
        {"Sequencial Commands", &SequenceViewSpec}, {"Test Mode 0", &TmViewSpec},
        {"Test Mode 1", &TestMode1ViewSpec},     {"Test Mode 2", &TestMode2ViewSpec},
        {"Fuses", &FuseViewSpec},                {"SG Configuration", &SgConfigViewSpec},
        {"SP Configuration", &SpConfigViewSpec}, {"Test Mode Support", &TmSupport0ViewSpec},
    };
    return table;
}
} // namespace

const std::vector<Build>& Builds()
{
    // Each build's otherMarker is the other build's marker, so a test can create the wrong build's
    // file and check that it changes nothing.
    static const std::vector<Build> builds = {
        {"Norvane", norvane::BuildConfig::Norvane(), "NorvaneTM.txt", "MorvellTM.txt", kNorvaneAlways},
        {"Morvell", norvane::BuildConfig::Morvell(), "MorvellTM.txt", "NorvaneTM.txt", kMorvellAlways},
    };
    return builds;
}

const QStringList& MarkerGroups()
{
    static const QStringList groups = {"Test Mode 0", "Test Mode 1", "Test Mode 2", "Fuses"};
    return groups;
}

SpecFunction SpecOf(const QString& group)
{
    // Linear search over the 24 entries by exact name; the first match wins and an unknown name
    // yields nullptr.
    for (const auto& [name, function] : Table())
        if (name == group)
            return function;
    return nullptr;
}

const QStringList& MappedGroups()
{
    // The immediately invoked lambda fills the list once, copying the names in Table order.
    static const QStringList groups = [] {
        QStringList out;
        for (const auto& entry : Table())
            out << entry.first;
        return out;
    }();
    return groups;
}

std::unique_ptr<CTemplateABaseView> OpenView(const Build& build, const QString& group)
{
    const SpecFunction spec = SpecOf(group);
    // The group name is streamed with the check so a lookup miss shows which group failed.
    EXPECT_NE(spec, nullptr) << group.toStdString();
    auto view = std::make_unique<CTemplateABaseView>(spec(build.config));
    view->InitialUpdate();
    view->show();
    return view;
}

void CreateMarker(const char* file)
{
    // The path is drive C, a slash and the file name. Opening WriteOnly creates an empty file, and
    // QFile closes it when the function returns; if the open fails, ASSERT_TRUE records the
    // failure and returns at once.
    QFile marker(TestEnvironment::driveC() + QLatin1Char('/') + QLatin1String(file));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

} // namespace norvanetest
