// What the host binds by name, for the build being compiled.

#include "DeviceClasses.h"
#include "DeviceGroups.h"
#include "TemplateAModule.h"

TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return templatea::Module().Init(hostWindow, sendWord);
}

TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)
{
    if (!name)
        return 1;
    *name = QString::fromLatin1(thisbuild::Config().deviceName);
    return 0;
}

TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)
{
    return templatea::AppendRegisterNames(names, thisbuild::Groups(), QString::fromLatin1(thisbuild::Config().markerFile));
}

TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)
{
    return templatea::FindViewClass(groupName, viewClass, thisbuild::Groups());
}
