#pragma once

#include <QString>
#include <QStringList>

// Where the plug-in loader puts the device nodes (the device-tree pane).
class IDeviceTreeSink
{
public:
    virtual ~IDeviceTreeSink() = default;
    virtual void AddPluginDevice(const QString& device, const QStringList& groups) = 0;
};
