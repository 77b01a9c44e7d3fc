#pragma once

#include "PluginInterface.h"
#include "PluginModule.h"

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

class IDeviceTreeSink;
class QWidget;

// Loads every "*.so" of the plug-in folder in name order, binds its entry points and hands it
// the host callbacks. Owns every library it opened: those that entered the device map are
// closed by unloadMapped(); the others stay loaded for the whole run, since their Init was
// given our callbacks.
class PluginLoader
{
public:
    struct Callbacks
    {
        SendWordFunction sendWord = nullptr;
        DigitalOutputFunction setOutputs = nullptr;
        DataWordFunction dataWord = nullptr;
    };

    PluginLoader();
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // `mainWindow` is handed to Init (may be null); without a tree sink no node is added.
    void LoadPlugins(const QString& folder, QWidget* mainWindow, const Callbacks& callbacks,
                     IDeviceTreeSink* tree);

    // Device name to module; a later plug-in of the same name owns the entry.
    const QMap<QString, PluginModule*>& modules() const { return m_map; }
    PluginModule* module(const QString& device) const { return m_map.value(device, nullptr); }
    // Closes the libraries of the device map (at exit, after every view is gone).
    void unloadMapped();

private:
    std::vector<std::unique_ptr<PluginModule>> m_loaded;
    QMap<QString, PluginModule*> m_map;
};
