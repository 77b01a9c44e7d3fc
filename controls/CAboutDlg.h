#pragma once

#include "FrameworkApi.h"

#include <QDialog>
#include <QStringList>
#include <utility>

class QListWidget;

// "About Tambor": the program's version and the loaded device plug-ins with the file versions
// of their libraries, read from the files without loading them.
class TAMBOR_API CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    // `deviceNames`: the names the plug-ins were loaded under (the module map's keys). They are
    // listed in name order. `pluginsDir` empty means <program folder>/Plugins.
    explicit CAboutDlg(const QStringList& deviceNames, QWidget* parent = nullptr,
                       const QString& pluginsDir = QString());

    // "a.b.c.d" of <plugins>/<name>.so, or "Unknown".
    static QString GetPluginVersion(const QString& name, const QString& pluginsDir = QString());
    // The version of a loaded device: by its own name first, then as the library
    // "Zelkor" + (the part after the first "/"), which is how plug-in files are named.
    static QString DeviceVersion(const QString& deviceName, const QString& pluginsDir = QString());
    // "<name>   ver. <version>"; the name is the library name of the second look-up when the
    // device's own name gave no version.
    static QString DeviceEntry(const QString& deviceName, const QString& pluginsDir = QString());

    QListWidget* pluginList() const { return m_list; }

private:
    // The library name a device's version was looked up under last, and the version.
    static std::pair<QString, QString> FindVersion(const QString& deviceName, const QString& pluginsDir);

    QListWidget* m_list = nullptr;
};
