#include "NorvaneTestSupport.h"

#include "FakeHost.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace norvanetest {

namespace {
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
    for (const auto& [name, function] : Table())
        if (name == group)
            return function;
    return nullptr;
}

const QStringList& MappedGroups()
{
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
    EXPECT_NE(spec, nullptr) << group.toStdString();
    auto view = std::make_unique<CTemplateABaseView>(spec(build.config));
    view->InitialUpdate();
    view->show();
    return view;
}

void Act(CTemplateABaseView* view, const std::string& action)
{
    const QString a = QString::fromStdString(action);
    if (a.startsWith(QLatin1String("reply "))) {
        DeliverReply(view, a.mid(6).toUInt(nullptr, 16));
        return;
    }
    if (a.contains(QLatin1Char('='))) {
        auto* combo = view->findChild<QComboBox*>(a.section(QLatin1Char('='), 0, 0));
        ASSERT_NE(combo, nullptr) << action;
        const int index = a.section(QLatin1Char('='), 1).toInt();
        ASSERT_LT(index, combo->count()) << action;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        return;
    }
    QWidget* w = view->findChild<QWidget*>(a);
    ASSERT_NE(w, nullptr) << action;
    // Radio buttons take clicks on their indicator and text only.
    const QPoint at = qobject_cast<QRadioButton*>(w) ? QPoint(5, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

void CreateMarker(const char* file)
{
    QFile marker(TestEnvironment::driveC() + QLatin1Char('/') + QLatin1String(file));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

} // namespace norvanetest
