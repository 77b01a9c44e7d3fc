#include "SmallModule.h"

#include "AppPaths.h"

int SmallModule::GetDeviceName(const Build& build, QString* name)
{
    if (name)
        *name = QString::fromLatin1(build.deviceName);
    return 0;
}

int SmallModule::GetRegisterNames(const Build& build, QStringList* names)
{
    if (names)
        names->append(QString::fromLatin1(build.listedGroup));
    // Each build looks for its test-mode marker but lists the same group either way.
    for (const char* marker : build.markerFiles)
        if (AppPaths::markerExists(QString::fromLatin1(marker)))
            break;
    return 0;
}

int SmallModule::GetViewClass(const Build& build, const QString* groupName, const QMetaObject** viewClass)
{
    if (!viewClass)
        return 0;
    *viewClass = nullptr;
    if (!groupName)
        return 0;
    for (const Group& g : build.mapped) {
        if (*groupName == QLatin1String(g.name)) {
            *viewClass = g.viewClass;
            break;
        }
    }
    return 0;
}

SmallModule& Small()
{
    // Function-local so that the object exists even though nothing in a static library
    // registers it.
    static SmallModule module;
    return module;
}
