/*
 * Checks which register groups each device name lists and which view class each group name opens.
 * groups() is compared against fixed lists, and a marker file under the test environment's drive C
 * adds the test-mode group for Brenlow only. viewClass() is checked for every group name,
 * including the test-mode one, and each class is opened through brenlowtest::openView against a
 * FakeBrenlowHost installed for that test.
 */
#include "BrenlowTestSupport.h"
#include "FakeBrenlowHost.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

// Caddox lists 11 groups and Brenlow 13: Caddox has no Injector 2 or Ignition 2 entries. The order
// is the tree order and is compared exactly.
const QStringList kCaddoxGroups{
    "Injector 1 Driver", "Relay 1 Driver", "Relay 2 Driver", "Tachometer Driver", "Lamp Driver",
    "Battery Switch", "O2 Heater Pre-Driver", "Ignition 1 Pre-Driver", "Watchdog", "VRS Parameters",
    "OFF/ON Control & Rev #"};

const QStringList kBrenlowGroups{
    "Injector 1 Driver", "Injector 2 Driver", "Relay 1 Driver", "Relay 2 Driver", "Tachometer Driver",
    "Lamp Driver", "Battery Switch", "O2 Heater Pre-Driver", "Ignition 1 Pre-Driver",
    "Ignition 2 Pre-Driver", "Watchdog", "VRS Parameters", "OFF/ON Control & Rev #"};

// Only the file's name counts. Opening it for writing creates it empty, and its contents are never
// written.
void writeMarker(const QString& name)
{
    QFile marker(QDir(TestEnvironment::driveC()).filePath(name));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

class BrenlowGroups : public ::testing::Test
{
protected:
    // The reset runs before and after each test, so a marker written by one test is not present in
    // the next test's marker-free expectations.
    void SetUp() override { TestEnvironment::reset(); }
    void TearDown() override { TestEnvironment::reset(); }
};

TEST_F(BrenlowGroups, TreeOrderWithoutTestModeMarker)
{
    EXPECT_EQ(BrenlowViewClasses::groups("Caddox"), kCaddoxGroups);
    EXPECT_EQ(BrenlowViewClasses::groups("Brenlow"), kBrenlowGroups);
    EXPECT_TRUE(BrenlowViewClasses::groups("Dorrin").isEmpty());
    // Device names are matched case-sensitively, so "brenlow" gets the same empty list as an
    // unknown device.
    EXPECT_TRUE(BrenlowViewClasses::groups("brenlow").isEmpty());
}

TEST_F(BrenlowGroups, MarkerAddsTestModeUnderBrenlowOnly)
{
    // Only this exact name under drive C appends "Test Mode Registers", and it is appended after
    // the other 13 groups.
    writeMarker("BrenlowTM.txt");
    QStringList withTest = kBrenlowGroups;
    withTest << "Test Mode Registers";
    EXPECT_EQ(BrenlowViewClasses::groups("Brenlow"), withTest);
    EXPECT_EQ(BrenlowViewClasses::groups("Caddox"), kCaddoxGroups);
}

TEST_F(BrenlowGroups, OtherMarkerNamesDoNotCount)
{
    // A lower-case spelling of the Brenlow marker, and a Caddox-named marker, both leave Brenlow's
    // list unchanged.
    writeMarker("brenlowtm.txt");
    writeMarker("CaddoxTM.txt");
    EXPECT_EQ(BrenlowViewClasses::groups("Brenlow"), kBrenlowGroups);
}

TEST_F(BrenlowGroups, EveryGroupMapsToItsClassAndOpens)
{
    // "Test Mode Registers" resolves to a class here even though no marker is written, so
    // viewClass() does not depend on the marker that groups() checks.
    const std::vector<std::pair<QString, const char*>> mapping{
        {"Injector 1 Driver", "CBrenlowInjector1"},
        {"Injector 2 Driver", "CBrenlowInjector2"},
        {"Relay 1 Driver", "CBrenlowRelay1"},
        {"Relay 2 Driver", "CBrenlowRelay2"},
        {"Tachometer Driver", "CBrenlowTachDriver"},
        {"Lamp Driver", "CBrenlowLampDriver"},
        {"Battery Switch", "CBrenlowBatterySwitch"},
        {"O2 Heater Pre-Driver", "CBrenlowO2Heater"},
        {"Ignition 1 Pre-Driver", "CBrenlowIgnition1"},
        {"Ignition 2 Pre-Driver", "CBrenlowIgnition2"},
        {"Watchdog", "CBrenlowWatchdog"},
        {"VRS Parameters", "CBrenlowVRS"},
        {"OFF/ON Control & Rev #", "CBrenlowOffOnPower"},
        {"Test Mode Registers", "CBrenlowTestView"},
    };
    FakeBrenlowHost host;
    ScopedBrenlowHost scoped(&host);
    for (const auto& [group, className] : mapping) {
        SCOPED_TRACE(group.toStdString());
        const QMetaObject* cls = BrenlowViewClasses::viewClass(group);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->className(), className);
        auto view = brenlowtest::openView(group);
        ASSERT_TRUE(view);
        // The view must be both a CBrenlowBaseView and a CFormView. Its register table must also
        // name the same class that viewClass() returned.
        EXPECT_TRUE(view->IsKindOf(&CBrenlowBaseView::staticMetaObject));
        EXPECT_TRUE(view->inherits("CFormView"));
        EXPECT_STREQ(view->Table()->className, className);
    }
    // A group name no device has, and the empty name, both resolve to no class.
    EXPECT_EQ(BrenlowViewClasses::viewClass("Injector 3 Driver"), nullptr);
    EXPECT_EQ(BrenlowViewClasses::viewClass(""), nullptr);
}

} // namespace
