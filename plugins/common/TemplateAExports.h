#pragma once

#include "TemplateAModule.h"

// Defines the four entry points of a template-A plug-in in its one exports file: Init keeps the
// host link in the module's state; the device name (a QString), the group map (a
// std::vector<templatea::GroupEntry>) and the marker file (a QString) are the plug-in's.
#define TEMPLATE_A_PLUGIN_EXPORTS(deviceName, groups, markerFile)                                              \
    TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)                              \
    {                                                                                                          \
        return templatea::Module().Init(hostWindow, sendWord);                                                 \
    }                                                                                                          \
    TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)                                                      \
    {                                                                                                          \
        if (!name)                                                                                             \
            return 1;                                                                                          \
        *name = (deviceName);                                                                                  \
        return 0;                                                                                              \
    }                                                                                                          \
    TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)                                              \
    {                                                                                                          \
        return templatea::AppendRegisterNames(names, (groups), (markerFile));                                  \
    }                                                                                                          \
    TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)             \
    {                                                                                                          \
        return templatea::FindViewClass(groupName, viewClass, (groups));                                       \
    }
