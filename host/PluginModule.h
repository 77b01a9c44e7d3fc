#pragma once

#include "PluginInterface.h"

#include <QString>

// One loaded plug-in library and the entry points the frame calls after loading.
struct PluginModule
{
    QString path;
    void* handle = nullptr;
    GetRegisterNamesEntry getRegisterNames = nullptr;
    GetViewClassEntry getViewClass = nullptr;
};
