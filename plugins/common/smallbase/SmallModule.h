#pragma once

#include "HostLink.h"

#include <QString>
#include <QStringList>
#include <vector>

class QMetaObject;

// What one small plug-in module holds for its views: the host's callbacks (Init's pair kept by
// the plug-in template's module state, as for the other bases) and the entry points that
// depend on the build. Lives in a static library linked into each plug-in, so every plug-in
// has its own.
class SmallModule : public templatea::HostLink
{
public:
    // One group the plug-in maps to a view class.
    struct Group
    {
        const char* name;
        const QMetaObject* viewClass;
    };
    // What differs between the builds.
    struct Build
    {
        const char* deviceName;
        const char* listedGroup;
        // Probed in order, each only when the one before is missing; the answer changes nothing.
        std::vector<const char*> markerFiles;
        std::vector<Group> mapped; // in comparison order
        bool storesOutputs;        // false: the build's views never drive the output pins
    };

    // The entry points that depend on the build.
    static int GetDeviceName(const Build& build, QString* name);
    static int GetRegisterNames(const Build& build, QStringList* names);
    static int GetViewClass(const Build& build, const QString* groupName, const QMetaObject** viewClass);
};

SmallModule& Small();
