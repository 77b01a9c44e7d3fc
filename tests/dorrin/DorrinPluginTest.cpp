// The real plug-in module, loaded from bin/Plugins the way the host loads it.

#include "FakeHost.h"
#include "PluginModule.h"

#include "CFormView.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>


namespace {

// Loads the plug-in on first call and keeps it for the rest of the process.
PluginModule& module()
{
    static PluginModule m(QStringLiteral("ZelkorDorrin.so"));
    return m;
}

// The 22 groups listed without the marker file, in the order the plug-in gives them; the
// comparisons below depend on that order.
const QStringList kAlways = {"Amux",        "CAN 0",     "Init",       "Interrupt",          "LIN 01",
                             "LIN 23",      "Mode",      "RAM A",      "RAM B",              "Read All Flags",
                             "Regulator",   "SGFS",      "SGM0",       "SGM1",               "SGM Timer",
                             "SG Tristate", "SG Wakeup", "SG WUD",     "SPE Mode",           "Timers",
                             "WD Refresh",  "Sequencial Commands"};

TEST(DorrinPluginTest, EntryPointsListTheGroupsAndMapEveryOne)
{
    PluginModule& m = module();
    // On a failed load, dlerror tells why.
    ASSERT_NE(m.handle, nullptr) << dlerror();
    ASSERT_TRUE(m.init && m.deviceName && m.registerNames && m.viewClass);
    // The plug-in exports neither of these entry points.
    EXPECT_EQ(dlsym(m.handle, "SetDigitalOutputFunction"), nullptr);
    EXPECT_EQ(dlsym(m.handle, "InitDataWordFunction"), nullptr);

    QString name;
    EXPECT_EQ(m.deviceName(&name), 0);
    EXPECT_EQ(name, QStringLiteral("Dorrin"));
    FakeHostWindow host;
    // init returns 1 when the window or the send function is null, and 0 only with both.
    EXPECT_EQ(m.init(nullptr, &FakeHost::Send), 1);
    EXPECT_EQ(m.init(&host, nullptr), 1);
    EXPECT_EQ(m.init(&host, &FakeHost::Send), 0);

    // The marker file is probed on every call.
    TestEnvironment::reset();
    EXPECT_EQ(m.Names(), kAlways);
    QStringList appended = {QStringLiteral("kept")};
    // registerNames appends after what the list already holds.
    m.registerNames(&appended);
    EXPECT_EQ(appended, QStringList{QStringLiteral("kept")} + kAlways);
    {
        QFile marker(TestEnvironment::driveC() + QStringLiteral("/DorrinTM.txt"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(m.Names(), kAlways + QStringList({QStringLiteral("Test Mode"), QStringLiteral("Fuses")}));
    TestEnvironment::reset();
    // With the marker gone the count drops back to 22.
    EXPECT_EQ(m.Names().size(), 22);

    const struct
    {
        const char* group;
        const char* className;
    } cases[] = {
        {"Amux", "CDorrinAmuxView"},
        {"CAN 0", "CDorrinCan01View"},
        {"Init", "CDorrinInitView"},
        {"Interrupt", "CDorrinInterruptView"},
        {"LIN 01", "CDorrinLin01View"},
        {"LIN 23", "CDorrinLin23View"},
        {"Mode", "CDorrinModeView"},
        {"RAM A", "CDorrinRamaView"},
        {"RAM B", "CDorrinRambView"},
        {"Read All Flags", "CDorrinReadallflagsView"},
        {"Regulator", "CDorrinRegulatorView"},
        {"SGFS", "CDorrinSgfsView"},
        {"SGM0", "CDorrinSgm0View"},
        {"SGM1", "CDorrinSgm1View"},
        {"SGM Timer", "CDorrinSgmtimerView"},
        {"SG Tristate", "cDorrinSgtristateView"},
        {"SG Wakeup", "CDorrinSgwakeupView"},
        {"SG WUD", "CDorrinSgwudView"},
        {"SPE Mode", "CDorrinSpemodeView"},
        {"Timers", "CDorrinTimersView"},
        {"WD Refresh", "CDorrinWdrefreshView"},
        {"Sequencial Commands", "CDorrinSequenceView"},
        {"Test Mode", "CDorrinTmView"}, // mapped without the marker file too
        {"Fuses", "CDorrinFuseView"},
    };
    // Each group maps to a class deriving directly from CDorrinBaseView, built without a parent
    // and initialised.
    for (const auto& c : cases) {
        const QMetaObject* cls = m.ClassOf(QString::fromLatin1(c.group));
        ASSERT_NE(cls, nullptr) << c.group;
        EXPECT_STREQ(cls->className(), c.className);
        EXPECT_STREQ(cls->superClass()->className(), "CDorrinBaseView") << c.className;
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(cls, nullptr));
        ASSERT_NE(view, nullptr) << c.className;
        view->InitialUpdate();
        EXPECT_TRUE(view->IsKindOf(cls));
    }
    // Lookup is exact: case, spacing, spelling and the base class's own name are all rejected.
    for (const char* unknown : {"amux", "Can 0", "", "Sequential Commands", "Fuses ", "CDorrinBaseView"})
        EXPECT_EQ(m.ClassOf(QString::fromLatin1(unknown)), nullptr) << unknown;
}

} // namespace
