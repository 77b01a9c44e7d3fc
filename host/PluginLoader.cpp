/*
 * Opens each shared library of the plug-in folder and keeps only those exporting Init. Each kept
 * module is handed the host callbacks and entered in the device map under the name GetDeviceName
 * reports. The map holds raw pointers into m_loaded; unloadMapped closes those libraries and
 * empties the map.
 */
#include "PluginLoader.h"

#include "IDeviceTreeSink.h"

#include <QDir>

#include <dlfcn.h>

namespace {
template <typename F>
F symbol(void* handle, const char* name)
{
    // Gives null when the symbol is absent, so every caller tests the result before calling it.
    return reinterpret_cast<F>(::dlsym(handle, name));
}
} // namespace

PluginLoader::PluginLoader() = default;
PluginLoader::~PluginLoader() = default;

void PluginLoader::LoadPlugins(const QString& folder, QWidget* mainWindow, const Callbacks& callbacks,
                               IDeviceTreeSink* tree)
{
    // Later parts open files relative to the plug-in folder, so it stays the current one.
    QDir::setCurrent(folder);
    const QDir dir(folder);
    // Name order: directory order is arbitrary here, and it decides the tree order and which
    // of two same-named plug-ins wins.
    const QStringList files = dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.absoluteFilePath(file);
        // RTLD_NOW: a library with unresolved symbols fails here, not on its first call.
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        // A file that fails to load is skipped without any message.
        if (!handle)
            continue;
        auto init = symbol<InitEntry>(handle, "Init");
        if (!init) {
            ::dlclose(handle);
            continue;
        }
        // The module is owned before Init runs, so its handle stays recorded even when no name
        // follows.
        auto owned = std::make_unique<PluginModule>();
        owned->path = path;
        owned->handle = handle;
        PluginModule* mod = owned.get();
        m_loaded.push_back(std::move(owned));

        init(mainWindow, callbacks.sendWord);
        if (auto setOutputs = symbol<SetDigitalOutputFunctionEntry>(handle, "SetDigitalOutputFunction"))
            setOutputs(callbacks.setOutputs);
        if (auto dataWord = symbol<InitDataWordFunctionEntry>(handle, "InitDataWordFunction"))
            dataWord(callbacks.dataWord);
        auto getName = symbol<GetDeviceNameEntry>(handle, "GetDeviceName");
        if (!getName)
            continue;
        QString name;
        getName(&name);
        // A module without a name stays loaded but is neither mapped nor shown.
        if (name.isEmpty())
            continue;
        mod->getRegisterNames = symbol<GetRegisterNamesEntry>(handle, "GetRegisterNames");
        mod->getViewClass = symbol<GetViewClassEntry>(handle, "GetViewClass");
        // insert replaces an earlier module of the same name. That earlier one stays in m_loaded,
        // still open but no longer mapped, so unloadMapped does not close it.
        m_map.insert(name, mod);
        // Groups are requested only when a window and a tree will show them.
        if (mainWindow && tree && mod->getRegisterNames) {
            QStringList groups;
            mod->getRegisterNames(&groups);
            tree->AddPluginDevice(name, groups);
        }
    }
}

void PluginLoader::unloadMapped()
{
    for (PluginModule* mod : std::as_const(m_map)) {
        if (mod->handle) {
            ::dlclose(mod->handle);
            // Nulling the handle and entry points leaves the module in m_loaded with no pointers
            // into the closed library.
            mod->handle = nullptr;
            mod->getRegisterNames = nullptr;
            mod->getViewClass = nullptr;
        }
    }
    m_map.clear();
}
