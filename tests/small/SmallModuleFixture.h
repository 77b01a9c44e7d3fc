#pragma once

#include "SmallFakeHost.h"
#include "SmallModule.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

// Each test starts with empty folders, nothing logged, and the plug-in module holding a host
// window and the three recording callbacks.
class SmallModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        SmallFakeHost::Reset();
        Small().Reset();
        SmallModule::Init(&host, &SmallFakeHost::Send);
        Small().SetDigitalOutputFunction(&SmallFakeHost::SetOutputs, true);
        Small().InitDataWordFunction(&SmallFakeHost::DataWord);
    }
    void TearDown() override { Small().Reset(); }

    SmallHostWindow host;
};
