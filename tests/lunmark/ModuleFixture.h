#pragma once

#include "FakeHost.h"
#include "FakeWire.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

// Each test starts with empty folders, nothing sent, and the plug-in module initialised with
// a fake host window and the recording send-word callback.
class ModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        FakeHost::Reset();
        FakeWire::Reset(); // also when a table runs SetUp again for each of its cases
        templatea::Module().Reset();
        templatea::Module().Init(&host, &FakeHost::Send);
    }
    void TearDown() override
    {
        FakeHost::Reset();
        templatea::Module().Reset();
    }

    FakeHostWindow host;
};
