#pragma once

#include "SmallModule.h"

// The entry points of a small plug-in that depend only on its build description
// `buildFunction()` (a function returning `const SmallModule::Build&`): Init (the host link),
// GetDeviceName, GetRegisterNames and GetViewClass.
#define TAMBOR_SMALL_PLUGIN_NAME_EXPORTS(buildFunction)                                                 \
    TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)                       \
    {                                                                                                    \
        return SmallModule::Init(hostWindow, sendWord);                                                 \
    }                                                                                                    \
    TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)                                                \
    {                                                                                                    \
        return SmallModule::GetDeviceName(buildFunction(), name);                                        \
    }                                                                                                    \
    TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)                                        \
    {                                                                                                    \
        return SmallModule::GetRegisterNames(buildFunction(), names);                                    \
    }                                                                                                    \
    TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)       \
    {                                                                                                    \
        return SmallModule::GetViewClass(buildFunction(), groupName, viewClass);                        \
    }

// All six entry points of a small plug-in on the 16/8-bit base, whose views take the two other
// callbacks from this module. Used once, in the plug-in's exports file.
#define TAMBOR_SMALL_PLUGIN_EXPORTS(buildFunction)                                                      \
    TAMBOR_SMALL_PLUGIN_NAME_EXPORTS(buildFunction)                                                     \
    TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction setOutputs)                 \
    {                                                                                                    \
        return Small().SetDigitalOutputFunction(setOutputs, buildFunction().storesOutputs);              \
    }                                                                                                    \
    TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction dataWord)                             \
    {                                                                                                    \
        return Small().InitDataWordFunction(dataWord);                                                  \
    }
