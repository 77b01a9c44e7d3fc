// What the host binds by name.

#include "LunmarkGroups.h"
#include "LunmarkViewSpecs.h"
#include "TemplateAModule.h"

TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return templatea::Module().Init(hostWindow, sendWord);
}

TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)
{
    if (!name)
        return 1;
    *name = QStringLiteral("Lunmark");
    return 0;
}

TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)
{
    return templatea::AppendRegisterNames(names, lunmark::Groups(), lunmark::MarkerFile());
}

TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)
{
    return templatea::FindViewClass(groupName, viewClass, lunmark::Groups());
}
