#include "FakeWire.h"
#include "TestEnvironment.h"
#include "WheelFocusFilter.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Every test starts with no word of an earlier test waiting for a reply on the fake wire.
class FreshWire : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { FakeWire::Reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    TestEnvironment::setUp();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tambor"));
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));
    WheelFocusFilter::install();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWire);
    return RUN_ALL_TESTS();
}
