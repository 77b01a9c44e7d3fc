/*
 * Opens a plug-in shared object under the binaries folder's Plugins folder, resolving all its
 * symbols at load, and looks up four exported entry points by name as typed function pointers.
 * ClassOf and Names each call one of them, fail the test unless it returns 0, and return what it
 * filled in.
 */
#pragma once

#include "PluginInterface.h"
#include "TestEnvironment.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <dlfcn.h>

// A real plug-in module, bin/Plugins/Zelkor<device>.so, loaded the way the host loads it, with
// its entry points. It stays loaded: Qt keeps meta-objects of created views around.
class PluginModule
{
public:
    explicit PluginModule(const QString& device)
    {
        const QString path = TestEnvironment::binDir() + QStringLiteral("/Plugins/Zelkor") + device + QStringLiteral(".so");
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        // On a failed open, handle and all four entry pointers stay null; a missing symbol leaves
        // only its own pointer null.
        if (!handle)
            return;
        init = reinterpret_cast<InitEntry>(dlsym(handle, "Init"));
        deviceName = reinterpret_cast<GetDeviceNameEntry>(dlsym(handle, "GetDeviceName"));
        registerNames = reinterpret_cast<GetRegisterNamesEntry>(dlsym(handle, "GetRegisterNames"));
        viewClass = reinterpret_cast<GetViewClassEntry>(dlsym(handle, "GetViewClass"));
    }

    const QMetaObject* ClassOf(const QString& name) const
    {
        // Starts non-null so that a null result can only have been written by the entry point.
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
    GetDeviceNameEntry deviceName = nullptr;
    GetRegisterNamesEntry registerNames = nullptr;
    GetViewClassEntry viewClass = nullptr;
};
