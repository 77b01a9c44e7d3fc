#pragma once

#include "PluginInterface.h"
#include "TestEnvironment.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <dlfcn.h>

// A plug-in module opened from bin/Plugins the way the host opens it, with its entry points.
// It stays loaded: Qt keeps the meta-objects of views it created.
class PluginModule
{
public:
    // `file` as in bin/Plugins, e.g. "ZelkorLunmark.so".
    explicit PluginModule(const QString& file)
    {
        const QString path = TestEnvironment::binDir() + QStringLiteral("/Plugins/") + file;
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        init = reinterpret_cast<InitEntry>(dlsym(handle, "Init"));
        setOutputs = reinterpret_cast<SetDigitalOutputFunctionEntry>(dlsym(handle, "SetDigitalOutputFunction"));
        dataWord = reinterpret_cast<InitDataWordFunctionEntry>(dlsym(handle, "InitDataWordFunction"));
        deviceName = reinterpret_cast<GetDeviceNameEntry>(dlsym(handle, "GetDeviceName"));
        registerNames = reinterpret_cast<GetRegisterNamesEntry>(dlsym(handle, "GetRegisterNames"));
        viewClass = reinterpret_cast<GetViewClassEntry>(dlsym(handle, "GetViewClass"));
    }

    QString Name() const
    {
        QString name = QStringLiteral("old");
        EXPECT_EQ(deviceName(&name), 0);
        return name;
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
    // Null where the module does not export them.
    SetDigitalOutputFunctionEntry setOutputs = nullptr;
    InitDataWordFunctionEntry dataWord = nullptr;
    GetDeviceNameEntry deviceName = nullptr;
    GetRegisterNamesEntry registerNames = nullptr;
    GetViewClassEntry viewClass = nullptr;
};
