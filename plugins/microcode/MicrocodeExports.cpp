// What the host binds by name. One source for the three builds: MICROCODE_BUILD names the
// build's namespace, and only the build that drives dongle commands exports
// InitDataWordFunction (MICROCODE_DATA_WORD).

#include "MicrocodeModule.h"

#include MICROCODE_BUILD_HEADER

namespace {
const microcode::MicrocodeBuild& build()
{
    return MICROCODE_BUILD::Build();
}
} // namespace

TAMBOR_PLUGIN_EXPORT int Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return microcode::MicrocodeModule::Init(hostWindow, sendWord);
}

TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction setOutputs)
{
    return microcode::Module().SetDigitalOutputFunction(setOutputs);
}

#if MICROCODE_DATA_WORD
TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction dataWord)
{
    return microcode::Module().InitDataWordFunction(dataWord);
}
#endif

TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)
{
    if (!name)
        return 1;
    *name = build().DeviceName();
    return 0;
}

TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)
{
    return build().AppendRegisterNames(names);
}

TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* groupName, const QMetaObject** viewClass)
{
    return build().FindViewClass(groupName, viewClass);
}
