/*
 * Opens a plug-in module from the program's Plugins folder with dlopen and looks up its entry
 * points by name, leaving each null when absent. Get keeps a single instance per file name for the
 * whole run.
 */
#include "PluginLibrary.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

#include <dlfcn.h>

PluginLibrary& PluginLibrary::Get(const QString& fileName)
{
    // Never emptied, so each module, once opened, stays loaded until the test program ends.
    static std::map<QString, std::unique_ptr<PluginLibrary>> loaded;
    std::unique_ptr<PluginLibrary>& library = loaded[fileName];
    if (!library)
        library.reset(new PluginLibrary(fileName));
    return *library;
}

PluginLibrary::PluginLibrary(const QString& fileName)
{
    const QString path = TestEnvironment::binDir() + QStringLiteral("/Plugins/") + fileName;
    // RTLD_NOW resolves every symbol at load, so a module with an unresolved dependency fails
    // here, leaving the handle and all entry points null.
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

QString PluginLibrary::Name() const
{
    // Preset so that a test sees whether the entry point overwrote the name.
    QString name = QStringLiteral("old");
    EXPECT_EQ(deviceName(&name), 0);
    return name;
}

QStringList PluginLibrary::Names() const
{
    QStringList names;
    EXPECT_EQ(registerNames(&names), 0);
    return names;
}

const QMetaObject* PluginLibrary::ClassOf(const QString& group) const
{
    // Likewise preset to a non-null value that the entry point is expected to replace.
    const QMetaObject* cls = reinterpret_cast<const QMetaObject*>(1);
    EXPECT_EQ(viewClass(&group, &cls), 0);
    return cls;
}
