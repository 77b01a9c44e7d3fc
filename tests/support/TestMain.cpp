#include "TestEnvironment.h"
#include "WheelFocusFilter.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::setUp();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tambor"));
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));
    WheelFocusFilter::install();
    return RUN_ALL_TESTS();
}
