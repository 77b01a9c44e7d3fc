// The real plug-in module, loaded from bin/Plugins the way the host loads it.

#include "CFormView.h"
#include "GateHost.h"
#include "PluginModule.h"
#include "TestEnvironment.h"
#include "ViewTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include <dlfcn.h>

namespace {

// Every test shares one module object, which is loaded on the first call and kept for the rest of
// the run.
PluginModule& module()
{
    static PluginModule m(QStringLiteral("ZelkorJorvane.so"));
    return m;
}

// Handed to `setOutputs`; the test fails if the plug-in ever calls it.
void noOutputs(std::uint32_t, std::uint32_t) { ADD_FAILURE() << "the plug-in drove the outputs"; }

// The groups in the order the plug-in lists them, without the TestMode group.
const QStringList kGroups = {"Mode", "Configuration", "Status", "Pulse Test", "Daisy Chain"};
} // namespace

TEST(JorvanePluginTest, EntryPointsAndTheirResults)
{
    PluginModule& m = module();
    // If loading failed, `dlerror` reports why.
    ASSERT_NE(m.handle, nullptr) << dlerror();
    // All six entry points must resolve before any of them is called.
    ASSERT_TRUE(m.init && m.setOutputs && m.dataWord && m.deviceName && m.registerNames && m.viewClass);
    // Nothing else is exported: the base classes stay inside the module.
    EXPECT_EQ(dlsym(m.handle, "_ZN11CBase24View8SendWordEj"), nullptr);

    // Seeded with "old" to show that `deviceName` replaces the text instead of appending to it.
    QString name = QStringLiteral("old");
    EXPECT_EQ(m.deviceName(&name), 0);
    EXPECT_EQ(name, QStringLiteral("Jorvane"));

    FakeHostWindow host;
    // `init` returns 1 when either argument is null, and 0 only when both are given. `setOutputs`
    // and `dataWord` follow the same rule below.
    EXPECT_EQ(m.init(nullptr, &FakeHost::Send), 1);
    EXPECT_EQ(m.init(&host, nullptr), 1);
    EXPECT_EQ(m.init(&host, &FakeHost::Send), 0);
    EXPECT_EQ(m.setOutputs(nullptr), 1);
    EXPECT_EQ(m.setOutputs(&noOutputs), 0);
    EXPECT_EQ(m.dataWord(nullptr), 1);
    EXPECT_EQ(m.dataWord(&GateHost::DataWord), 0);
}

TEST(JorvanePluginTest, TheTestModeGroupIsListedWithEitherMarkerFile)
{
    PluginModule& m = module();
    ASSERT_NE(m.handle, nullptr) << dlerror();
    struct Row
    {
        const char* marker; // "" = none
        bool testMode;
    } rows[] = {
        {"", false},
        {"JorvaneTM.txt", true},
        {"TestMode/JorvaneTM.txt", true},
        {"jorvanetm.txt", false},
        {"TestMode/Other.txt", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.marker);
        // Resets the environment so that a marker from the previous row does not carry over.
        TestEnvironment::reset();
        if (*r.marker)
            createMarker(QString::fromLatin1(r.marker));
        // When a marker is found, TestMode is added after the five usual groups. A lowercase file
        // name or another file in TestMode does not count.
        EXPECT_EQ(m.Names(), r.testMode ? kGroups + QStringList{"TestMode"} : kGroups);
    }
    // Appended at the end of what the list holds.
    TestEnvironment::reset();
    QStringList names{QStringLiteral("kept")};
    // `registerNames` appends to what the list already holds, so "kept" stays first.
    m.registerNames(&names);
    EXPECT_EQ(names, QStringList{"kept"} + kGroups);
}

TEST(JorvanePluginTest, EveryGroupMapsToItsViewClassAndEveryViewCanBeCreated)
{
    PluginModule& m = module();
    ASSERT_NE(m.handle, nullptr) << dlerror();
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    struct Row
    {
        const char* group;
        const char* className;
    } rows[] = {
        {"Mode", "CJorvaneModeView"},           {"Configuration", "CJorvaneConfigView"},
        {"Status", "CJorvaneStatusView"},       {"TestMode", "CJorvaneTestModeView"},
        {"Pulse Test", "CJorvanePulseTestView"}, {"Daisy Chain", "CJorvaneDaisyChainView"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.group);
        const QMetaObject* cls = m.ClassOf(QString::fromLatin1(r.group));
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->className(), r.className);
        // Each view is built from its meta class and initialised before its class chain is
        // checked.
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(cls, nullptr));
        ASSERT_NE(view, nullptr);
        view->InitialUpdate();
        EXPECT_TRUE(view->metaObject()->inherits(cls));
        bool base24 = false;
        // Walks up the superclass chain looking for `CBase24View` at any depth.
        for (const QMetaObject* mo = cls; mo; mo = mo->superClass())
            base24 = base24 || QByteArray(mo->className()) == "CBase24View";
        EXPECT_TRUE(base24);
        // The record after a switch reaches every view, and the firmware is fine: no notice.
        DeliverRecord(view.get(), 5, 5, 0);
    }
    // Firmware 5.5.0 was delivered to every view, and none of them raised a notice.
    EXPECT_EQ(notices.count(), 0);
    // Group names must match exactly, including case and spacing, and an empty name matches
    // nothing.
    for (const char* unknown : {"mode", "Mode ", "", "Test Mode", "Daisy chain"})
        EXPECT_EQ(m.ClassOf(QString::fromLatin1(unknown)), nullptr) << unknown;
    // `out` is seeded with a non-null value, so the check shows that `viewClass` sets it to null
    // for a null name while still returning 0.
    const QMetaObject* out = reinterpret_cast<const QMetaObject*>(1);
    EXPECT_EQ(m.viewClass(nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
}
