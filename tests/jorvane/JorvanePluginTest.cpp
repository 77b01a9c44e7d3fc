// The real plug-in module, loaded from bin/Plugins the way the host loads it.

#include "CFormView.h"
#include "GateHost.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include <dlfcn.h>

namespace {

struct JorvaneModule
{
    JorvaneModule()
    {
        const QString path = TestEnvironment::binDir() + QStringLiteral("/Plugins/ZelkorJorvane.so");
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        init = reinterpret_cast<InitEntry>(dlsym(handle, "Init"));
        setOutputs = reinterpret_cast<SetDigitalOutputFunctionEntry>(dlsym(handle, "SetDigitalOutputFunction"));
        initDataWord = reinterpret_cast<InitDataWordFunctionEntry>(dlsym(handle, "InitDataWordFunction"));
        deviceName = reinterpret_cast<GetDeviceNameEntry>(dlsym(handle, "GetDeviceName"));
        registerNames = reinterpret_cast<GetRegisterNamesEntry>(dlsym(handle, "GetRegisterNames"));
        viewClass = reinterpret_cast<GetViewClassEntry>(dlsym(handle, "GetViewClass"));
    }

    const QMetaObject* ClassOf(const QString& name) const
    {
        const QMetaObject* cls = reinterpret_cast<const QMetaObject*>(1);
        EXPECT_EQ(viewClass(&name, &cls), 0);
        return cls;
    }
    QStringList Names() const
    {
        QStringList names;
        EXPECT_EQ(registerNames(&names), 0);
        return names;
    }

    void* handle = nullptr;
    InitEntry init = nullptr;
    SetDigitalOutputFunctionEntry setOutputs = nullptr;
    InitDataWordFunctionEntry initDataWord = nullptr;
    GetDeviceNameEntry deviceName = nullptr;
    GetRegisterNamesEntry registerNames = nullptr;
    GetViewClassEntry viewClass = nullptr;
};

JorvaneModule& module()
{
    // Stays loaded: Qt keeps the meta-objects of views it created.
    static JorvaneModule m;
    return m;
}

void createMarker(const QString& relative)
{
    const QString path = TestEnvironment::driveC() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile marker(path);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

void noOutputs(std::uint32_t, std::uint32_t) { ADD_FAILURE() << "the plug-in drove the outputs"; }

const QStringList kGroups = {"Mode", "Configuration", "Status", "Pulse Test", "Daisy Chain"};
} // namespace

TEST(JorvanePluginTest, EntryPointsAndTheirResults)
{
    JorvaneModule& m = module();
    ASSERT_NE(m.handle, nullptr) << dlerror();
    ASSERT_TRUE(m.init && m.setOutputs && m.initDataWord && m.deviceName && m.registerNames && m.viewClass);
    // Nothing else is exported: the base classes stay inside the module.
    EXPECT_EQ(dlsym(m.handle, "_ZN11CBase24View8SendWordEj"), nullptr);

    QString name = QStringLiteral("old");
    EXPECT_EQ(m.deviceName(&name), 0);
    EXPECT_EQ(name, QStringLiteral("Jorvane"));

    GateHostWindow host;
    EXPECT_EQ(m.init(nullptr, &GateHost::Send), 1);
    EXPECT_EQ(m.init(&host, nullptr), 1);
    EXPECT_EQ(m.init(&host, &GateHost::Send), 0);
    EXPECT_EQ(m.setOutputs(nullptr), 1);
    EXPECT_EQ(m.setOutputs(&noOutputs), 0);
    EXPECT_EQ(m.initDataWord(nullptr), 1);
    EXPECT_EQ(m.initDataWord(&GateHost::DataWord), 0);
}

TEST(JorvanePluginTest, TheTestModeGroupIsListedWithEitherMarkerFile)
{
    JorvaneModule& m = module();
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
        TestEnvironment::reset();
        if (*r.marker)
            createMarker(QString::fromLatin1(r.marker));
        EXPECT_EQ(m.Names(), r.testMode ? kGroups + QStringList{"TestMode"} : kGroups);
    }
    // Appended at the end of what the list holds.
    TestEnvironment::reset();
    QStringList names{QStringLiteral("kept")};
    m.registerNames(&names);
    EXPECT_EQ(names, QStringList{"kept"} + kGroups);
}

TEST(JorvanePluginTest, EveryGroupMapsToItsViewClassAndEveryViewCanBeCreated)
{
    JorvaneModule& m = module();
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
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(cls, nullptr));
        ASSERT_NE(view, nullptr);
        view->InitialUpdate();
        EXPECT_TRUE(view->metaObject()->inherits(cls));
        bool base24 = false;
        for (const QMetaObject* mo = cls; mo; mo = mo->superClass())
            base24 = base24 || QByteArray(mo->className()) == "CBase24View";
        EXPECT_TRUE(base24);
        // The record after a switch reaches every view, and the firmware is fine: no notice.
        DeliverRecord(view.get(), 5, 5, 0);
    }
    EXPECT_EQ(notices.count(), 0);
    for (const char* unknown : {"mode", "Mode ", "", "Test Mode", "Daisy chain"})
        EXPECT_EQ(m.ClassOf(QString::fromLatin1(unknown)), nullptr) << unknown;
    const QMetaObject* out = reinterpret_cast<const QMetaObject*>(1);
    EXPECT_EQ(m.viewClass(nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
}
