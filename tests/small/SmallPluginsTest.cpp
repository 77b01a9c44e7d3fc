// The real small plug-in modules, loaded from bin/Plugins the way the host loads them.

#include "SmallFakeHost.h"

#include "CFormView.h"
#include "PluginModule.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One row per plug-in build: its file, the device name it reports, the one group it lists, groups
// mapped to view class names, a name that differs from the listed group only in case and must map
// to nothing, the wParam and lParam its view must send with WM_SET_WORD_FORMAT, and marker files
// whose presence must not change the listing.
struct Build
{
    const char* file;
    const char* device;
    const char* listed;
    std::vector<std::pair<const char*, const char*>> mapped; // group -> class
    const char* unmapped;
    // Equals the frame length in bits of the build (16, 8, 24).
    WPARAM formatBits;
    LPARAM spiType;
    std::vector<const char*> markers;
};

const std::vector<Build>& Builds()
{
    // Built once on first call and shared by reference across tests.
    static const std::vector<Build> builds = {
        {"ZelkorRendle.so", "Sollan/Rendle", "Registers", {{"Registers", "CRendleRegisterView"}}, "registers", 16, 1,
         {"RendleTM.txt"}},
        {"ZelkorKestrow.so", "Kestrow", "Kestrow Reg", {{"Kestrow Reg", "CKestrowRegisterView"}}, "Kestrow reg", 8, 0,
         {"KestrowTM.txt"}},
        // "Mode" is mapped but never listed.
        {"ZelkorOrrick.so", "Orrick", "PWM Test", {{"Mode", "COrrickModeView"}, {"PWM Test", "COrrickPulseTestView"}},
         "pwm test", 24, 0, {"OrrickTM.txt", "TestMode/OrrickTM.txt"}},
    };
    return builds;
}

// Creates an empty file under the simulated C: drive, making its folders first; a failed open ends
// only this helper, not the calling test.
void touch(const QString& relative)
{
    const QString path = TestEnvironment::driveC() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(SmallPlugins, EachBuildExportsItsNameOneGroupAndItsViewClasses)
{
    for (const Build& b : Builds()) {
        // Tags every failure in this pass with the build's file, since one test walks all builds.
        SCOPED_TRACE(b.file);
        TestEnvironment::reset();
        SmallFakeHost::Reset();
        PluginModule m(QLatin1String(b.file));
        ASSERT_NE(m.handle, nullptr);
        // Every export must resolve before any is called.
        ASSERT_TRUE(m.init && m.setOutputs && m.dataWord && m.deviceName && m.registerNames && m.viewClass);

        // The callbacks: null ones are refused and leave what was stored.
        SmallHostWindow host, other;
        // Init answers 0 when stored and 1 when either argument is null; the refused calls leave
        // `host` in place, which the message checks at the end prove.
        EXPECT_EQ(m.init(&host, &SmallFakeHost::Send), 0);
        EXPECT_EQ(m.init(&other, nullptr), 1);
        EXPECT_EQ(m.init(nullptr, &SmallFakeHost::Send), 1);
        EXPECT_EQ(m.setOutputs(nullptr), 1);
        EXPECT_EQ(m.setOutputs(&SmallFakeHost::SetOutputs), 0);
        EXPECT_EQ(m.dataWord(nullptr), 1);
        EXPECT_EQ(m.dataWord(&SmallFakeHost::DataWord), 0);

        QString name;
        EXPECT_EQ(m.deviceName(&name), 0);
        EXPECT_EQ(name, QLatin1String(b.device));
        // One group, appended to what the list held, with or without the marker files.
        QStringList names{QStringLiteral("earlier")};
        EXPECT_EQ(m.registerNames(&names), 0);
        EXPECT_EQ(names, (QStringList{QStringLiteral("earlier"), QLatin1String(b.listed)}));
        for (const char* marker : b.markers)
            touch(QLatin1String(marker));
        // Touched after the first listing, the markers still leave exactly one group.
        EXPECT_EQ(m.Names(), QStringList{QLatin1String(b.listed)});

        for (const auto& [group, cls] : b.mapped) {
            const QMetaObject* mo = m.ClassOf(QLatin1String(group));
            ASSERT_NE(mo, nullptr) << group;
            EXPECT_STREQ(mo->className(), cls);
        }
        // Lookup matches case exactly, so the lower-case variant yields no class.
        EXPECT_EQ(m.ClassOf(QLatin1String(b.unmapped)), nullptr);
        EXPECT_EQ(m.viewClass(nullptr, nullptr), 0);

        // The listed view is created from its class and announces the build's frame format
        // to the window Init kept.
        const QMetaObject* mo = m.ClassOf(QLatin1String(b.listed));
        // Created without a parent, so the unique_ptr alone owns it.
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(mo, nullptr));
        ASSERT_NE(view, nullptr);
        view->InitialUpdate();
        view->show();
        // Runs pending events so a queued announcement arrives before the window logs are read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(other.messages.empty());
        // Exactly one message, and none at `other`, whose Init call was refused.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].message, WM_SET_WORD_FORMAT);
        EXPECT_EQ(host.messages[0].wParam, b.formatBits);
        EXPECT_EQ(host.messages[0].lParam, b.spiType);
    }
}

namespace {
// A view of `group` from the real module, after the host handed over all three callbacks.
std::unique_ptr<CFormView> openWithAllCallbacks(const QString& file, const QString& group, SmallHostWindow* host)
{
    TestEnvironment::reset();
    SmallFakeHost::Reset();
    PluginModule m(file);
    // A module that fails to load yields no view; the test then fails on the null check.
    if (!m.handle)
        return nullptr;
    m.init(host, &SmallFakeHost::Send);
    EXPECT_EQ(m.setOutputs(&SmallFakeHost::SetOutputs), 0);
    EXPECT_EQ(m.dataWord(&SmallFakeHost::DataWord), 0);
    // The module's class lookup is used even for a group that is never listed.
    std::unique_ptr<CFormView> view(CFormView::CreateFromClass(m.ClassOf(group), nullptr));
    if (view) {
        view->InitialUpdate();
        view->show();
    }
    return view;
}
} // namespace

TEST(SmallPlugins, KestrowDrivesTheOutputsAndPwmThroughTheStoredCallbacks)
{
    SmallHostWindow host;
    const auto view = openWithAllCallbacks(QStringLiteral("ZelkorKestrow.so"), QStringLiteral("Kestrow Reg"), &host);
    ASSERT_NE(view, nullptr);
    // Clicked at (5, 5) so the press lands on the indicator rather than the label.
    QTest::mouseClick(view->findChild<QRadioButton*>(QStringLiteral("3025")), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("3019")), Qt::LeftButton);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("1028")), Qt::LeftButton);
    // The log must read exactly an output write of 2 under mask 2, data-word command 3 with
    // 80000a00, and a frame of code 8 carrying word 1, in the clicks' order.
    EXPECT_EQ(SmallFakeHost::Log(), (QStringList{"out 2/2", "cmd 3 80000a00", "spi 8 1"}));
}

TEST(SmallPlugins, OrrickTakesTheOutputsCallbackButNeverDrivesTheOutputs)
{
    SmallHostWindow host;
    // "Mode" is mapped but never listed, yet its view still opens.
    const auto view = openWithAllCallbacks(QStringLiteral("ZelkorOrrick.so"), QStringLiteral("Mode"), &host);
    ASSERT_NE(view, nullptr);
    // Every button whose name ends in ".High" or ".Low" is clicked.
    for (QPushButton* b : view->findChildren<QPushButton*>())
        if (b->objectName().endsWith(QLatin1String(".High")) || b->objectName().endsWith(QLatin1String(".Low")))
            QTest::mouseClick(b, Qt::LeftButton);
    const QStringList log = SmallFakeHost::Log();
    // Eight entries, each a data-word command: no output write appears although the outputs
    // callback was stored.
    EXPECT_EQ(log.size(), 8);
    for (const QString& line : log)
        EXPECT_TRUE(line.startsWith(QLatin1String("cmd "))) << line.toStdString();
}
