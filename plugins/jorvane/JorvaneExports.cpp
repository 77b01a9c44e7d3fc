// What the host binds by name.

#include "Gate24Module.h"
#include "JorvaneGroups.h"

TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return gate24::Module().Init(hostWindow, sendWord);
}

TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction setOutputs)
{
    return gate24::ModuleState::SetDigitalOutputFunction(setOutputs);
}

TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction dataWord)
{
    return gate24::Module().InitDataWordFunction(dataWord);
}

TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)
{
    if (!name)
        return 1;
    *name = QStringLiteral("Jorvane");
    return 0;
}

TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)
{
    return templatea::AppendRegisterNames(names, jorvane::Groups(), jorvane::MarkerFiles());
}

TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)
{
    return templatea::FindViewClass(groupName, viewClass, jorvane::Groups());
}
