#pragma once

#include "PluginInterface.h"

#include <QString>
#include <QStringList>

class QMetaObject;

// A real plug-in module from bin/Plugins, loaded the way the host loads it, with its entry
// points (null where the module does not export one). Modules stay loaded for the test
// program's life: Qt keeps the meta-objects of views it created.
struct PluginLibrary
{
    // The one instance for `fileName` ("ZelkorJorvane.so").
    static PluginLibrary& Get(const QString& fileName);

    QString Name() const;                               // GetDeviceName
    QStringList Names() const;                          // GetRegisterNames into an empty list
    const QMetaObject* ClassOf(const QString& group) const; // GetViewClass

    void* handle = nullptr;
    InitEntry init = nullptr;
    SetDigitalOutputFunctionEntry setOutputs = nullptr;
    InitDataWordFunctionEntry dataWord = nullptr;
    GetDeviceNameEntry deviceName = nullptr;
    GetRegisterNamesEntry registerNames = nullptr;
    GetViewClassEntry viewClass = nullptr;

private:
    explicit PluginLibrary(const QString& fileName);
};
