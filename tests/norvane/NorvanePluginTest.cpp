// The two modules, loaded from bin/Plugins the way the host loads them.

#include "FakeHost.h"
#include "NorvaneTestSupport.h"
#include "PluginModule.h"

#include "CFormView.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace norvanetest;

namespace {

// A build's module with the views it makes.
std::unique_ptr<CFormView> openFrom(const PluginModule& m, const QString& group)
{
    // The view has no parent and comes back null for an unknown class. InitialUpdate runs before
    // show, as the host does it.
    std::unique_ptr<CFormView> view(CFormView::CreateFromClass(m.ClassOf(group), nullptr));
    if (view) {
        view->InitialUpdate();
        view->show();
    }
    return view;
}

// Function-local statics load each library once per test process, so state set through a module's
// Init in one test stays for the later ones.
PluginModule& module(const Build& build)
{
    static PluginModule norvane(QStringLiteral("ZelkorNorvane.so"));
    static PluginModule morvell(QStringLiteral("ZelkorMorvell.so"));
    // Any device other than Norvane gets the Morvell module.
    return QLatin1String(build.device) == QLatin1String("Norvane") ? norvane : morvell;
}

// The widgets a user reaches, by object name.
QStringList widgetNames(const QWidget* view)
{
    // Unnamed widgets and Qt's internal qt_ children are left out, and the names are sorted, so
    // two views compare by their named widgets and not by child order.
    QStringList names;
    for (const QWidget* w : view->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names << w->objectName();
    names.sort();
    return names;
}

TEST(NorvanePluginTest, EntryPointsAndGroupLists)
{
    for (const Build& build : Builds()) {
        SCOPED_TRACE(build.device);
        PluginModule& m = module(build);
        // When the library failed to load, dlerror carries the loader's message.
        ASSERT_NE(m.handle, nullptr) << dlerror();
        ASSERT_TRUE(m.init && m.deviceName && m.registerNames && m.viewClass);
        EXPECT_EQ(dlsym(m.handle, "SetDigitalOutputFunction"), nullptr);
        EXPECT_EQ(dlsym(m.handle, "InitDataWordFunction"), nullptr);

        QString name = QStringLiteral("old");
        // deviceName overwrites the given string and returns 0; a null pointer gives a nonzero
        // result, as it does for registerNames.
        EXPECT_EQ(m.deviceName(&name), 0);
        EXPECT_EQ(name, QLatin1String(build.device));
        EXPECT_NE(m.deviceName(nullptr), 0);
        EXPECT_NE(m.registerNames(nullptr), 0);
        FakeHostWindow host;
        // Init refuses a null window or a null send function by returning 1, so neither call here
        // gives the module a host link.
        EXPECT_EQ(m.init(nullptr, &FakeHost::Send), 1);
        EXPECT_EQ(m.init(&host, nullptr), 1);

        TestEnvironment::reset();
        EXPECT_EQ(m.Names(), build.always);
        // Without a marker, 17 groups are listed when the build lists slow poll and debounce, and
        // 15 otherwise.
        EXPECT_EQ(m.Names().size(), build.config.listsSlowPollAndDebounce ? 17 : 15);
        QStringList twice;
        m.registerNames(&twice);
        // registerNames appends rather than replaces, so two calls give the list twice.
        m.registerNames(&twice);
        EXPECT_EQ(twice, build.always + build.always);
        CreateMarker(build.otherMarker); // the other build's marker changes nothing here
        EXPECT_EQ(m.Names(), build.always);
        CreateMarker(build.marker);
        // Only this build's own marker adds the marker groups, and reset removes them again.
        EXPECT_EQ(m.Names(), build.always + MarkerGroups());
        TestEnvironment::reset();
        EXPECT_EQ(m.Names(), build.always);
    }
}

// Every mapped name gives the build's class, listed or not; each makes the view of its table.
TEST(NorvanePluginTest, TheClassMapAndTheViewsItMakes)
{
    const std::pair<const char*, const char*> classes[] = {
        {"Commands", "CommandsView"},         {"Configuration", "ConfigView"},
        {"Tristate", "SgtristateView"},       {"SG Wetting Level 0", "SgWetLevel0View"},
        {"SG Wetting Level 1", "SgWetLevel1View"}, {"SP Wetting Level", "SpWetLevelView"},
        {"Cont Wet Enable", "ContWetEnView"}, {"Interrupt Enable", "IntEnView"},
        {"LPM Configuration", "LpmConfigView"}, {"LPM Wakeup Enable", "WakeupView"},
        {"LPM Comp Only", "CompOnlyView"},    {"LPM VT Level", "LpmVtLevelView"},
        {"LPM Poll Level", "LpmPollLevelView"}, {"LPM Slow Poll", "LpmSlowPollView"},
        {"LPM Debounce", "LpmDebounceView"},  {"Amux", "AmuxView"},
        {"Sequencial Commands", "SequenceView"}, {"Test Mode 0", "TmView"},
        {"Test Mode 1", "TestMode1View"},     {"Test Mode 2", "TestMode2View"},
        {"Fuses", "FuseView"},                {"SG Configuration", "SgConfigView"},
        {"SP Configuration", "SpConfigView"}, {"Test Mode Support", "TmSupport0View"},
    };
    // The table must cover every mapped group, so a mapping without a row here fails at once.
    ASSERT_EQ(MappedGroups().size(), qsizetype(std::size(classes)));
    for (const Build& build : Builds()) {
        PluginModule& m = module(build);
        ASSERT_NE(m.handle, nullptr);
        TestEnvironment::reset();
        // The marker is created first, so the groups that only it lists are in place during the
        // lookups.
        CreateMarker(build.marker);
        const QString prefix = QLatin1Char('C') + QLatin1String(build.device);
        for (const auto& [group, suffix] : classes) {
            SCOPED_TRACE(std::string(build.device) + " " + group);
            const QMetaObject* cls = m.ClassOf(QLatin1String(group));
            ASSERT_NE(cls, nullptr);
            // The class name is 'C', then the device, then the suffix, for example CNorvane plus
            // IntEnView. Its superclass is that build's BaseView.
            EXPECT_EQ(QLatin1String(cls->className()), prefix + QLatin1String(suffix));
            EXPECT_EQ(QLatin1String(cls->superClass()->className()), prefix + QStringLiteral("BaseView"));
            auto view = openFrom(m, QLatin1String(group));
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->IsKindOf(cls));
            auto fromTable = OpenView(build, QLatin1String(group));
            // The view made from the plugin's class and the one built from its table must expose
            // the same named widgets.
            EXPECT_EQ(widgetNames(view.get()), widgetNames(fromTable.get()));
        }
        // Lookup is exact: a different case, a spelling variant, a trailing space or an empty name
        // each give null.
        for (const char* unknown : {"SG Wetting Level 2", "amux", "", "Sequential Commands", "Fuses "})
            EXPECT_EQ(m.ClassOf(QLatin1String(unknown)), nullptr) << unknown;
        // out starts non-null, so the check proves that viewClass writes null for a null group
        // rather than leaving out untouched.
        const QMetaObject* out = reinterpret_cast<const QMetaObject*>(1);
        EXPECT_EQ(m.viewClass(nullptr, &out), 0);
        EXPECT_EQ(out, nullptr);
    }
    TestEnvironment::reset();
}

// Each module keeps its own host link and sequence list: one build's views never send
// through the other's Init, nor see its steps.
TEST(NorvanePluginTest, EachModuleKeepsItsOwnHostLinkAndSequence)
{
    const Build& norvaneBuild = Builds()[0];
    const Build& morvellBuild = Builds()[1];
    PluginModule& norvane = module(norvaneBuild);
    PluginModule& morvell = module(morvellBuild);
    ASSERT_TRUE(norvane.handle && morvell.handle);
    FakeHost::Reset();
    FakeHostWindow host;
    // Init succeeds with both arguments, yet the test binary's own templatea module still has no
    // send function, so the plugin keeps its link in its own copy.
    ASSERT_EQ(norvane.init(&host, &FakeHost::Send), 0);
    EXPECT_EQ(templatea::Module().SendFunction(), nullptr);

    auto click = [](QWidget* view, const char* name) {
        auto* b = view->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    {
        auto view = openFrom(norvane, QStringLiteral("SG Wetting Level 1"));
        click(view.get(), "SG8-13.Write");
        click(view.get(), "SG8-13.Seq");
    }
    // Write sends one word and Seq sends none; the step Seq records outlives the view, which is
    // destroyed at the end of its scope.
    EXPECT_EQ(FakeHost::Words(), std::vector<std::uint32_t>{0x0D036DB6});
    {
        auto view = openFrom(morvell, QStringLiteral("SG Wetting Level 1"));
        click(view.get(), "SG8-13.Write");
        EXPECT_EQ(FakeHost::Words().size(), 1u); // Morvell has no host link yet
        auto sequence = openFrom(morvell, QStringLiteral("Sequencial Commands"));
        // Morvell's sequence list is empty, so Norvane's recorded step is not visible to it.
        EXPECT_EQ(sequence->findChild<QTableWidget*>(QStringLiteral("sequence.table"))->rowCount(), 0);
    }
    auto sequence = openFrom(norvane, QStringLiteral("Sequencial Commands"));
    auto* table = sequence->findChild<QTableWidget*>(QStringLiteral("sequence.table"));
    // A new Norvane sequence view shows the step recorded from the SG view closed earlier.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("SG8-13 Wet Current Level Reg Write"));
    auto* clear = sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.clear"));
    // The list is cleared and the host reset because the modules stay loaded for later tests.
    QTest::mouseClick(clear, Qt::LeftButton);
    FakeHost::Reset();
}

} // namespace
