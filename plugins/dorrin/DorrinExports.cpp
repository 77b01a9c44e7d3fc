// What the host binds by name.

#include "DorrinGroups.h"
#include "DorrinViewSpecs.h"
#include "TemplateAModule.h"

TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return templatea::Module().Init(hostWindow, sendWord);
}

TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)
{
    if (!name)
        return 1;
    *name = QStringLiteral("Dorrin");
    return 0;
}

TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)
{
    return templatea::AppendRegisterNames(names, dorrin::Groups(), dorrin::MarkerFile());
}

TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)
{
    return templatea::FindViewClass(groupName, viewClass, dorrin::Groups());
}
