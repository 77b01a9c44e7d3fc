#pragma once

#include "SmallModule.h"

// The six entry points of a small plug-in, over the build description `buildFunction()`
// (a function returning `const SmallModule::Build&`). Used once, in the plug-in's exports file.
#define TAMBOR_SMALL_PLUGIN_EXPORTS(buildFunction)                                                                \
    TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)                                 \
    {                                                                                                              \
        return Small().Init(hostWindow, sendWord);                                                                \
    }                                                                                                              \
    TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction setOutputs)                           \
    {                                                                                                              \
        return Small().SetDigitalOutputFunction(setOutputs, buildFunction().storesOutputs);                        \
    }                                                                                                              \
    TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction dataWord)                                       \
    {                                                                                                              \
        return Small().InitDataWordFunction(dataWord);                                                            \
    }                                                                                                              \
    TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name) { return SmallModule::GetDeviceName(buildFunction(), name); } \
    TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)                                                  \
    {                                                                                                              \
        return SmallModule::GetRegisterNames(buildFunction(), names);                                              \
    }                                                                                                              \
    TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)                 \
    {                                                                                                              \
        return SmallModule::GetViewClass(buildFunction(), groupName, viewClass);                                  \
    }
