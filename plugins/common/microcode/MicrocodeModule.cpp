#include "MicrocodeModule.h"

#include "TemplateAModule.h"

namespace microcode {

int MicrocodeModule::Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return templatea::Module().Init(hostWindow, sendWord);
}

QWidget* MicrocodeModule::HostWindow()
{
    return templatea::Module().HostWindow();
}

SendWordFunction MicrocodeModule::SendFunction()
{
    return templatea::Module().SendFunction();
}

int MicrocodeModule::SetDigitalOutputFunction(DigitalOutputFunction setOutputs)
{
    if (!setOutputs)
        return 1;
    m_setOutputs.store(setOutputs);
    return 0;
}

int MicrocodeModule::SetDataWordFunction(DataWordFunction dataWord)
{
    if (!dataWord)
        return 1;
    m_dataWord.store(dataWord);
    return 0;
}

void MicrocodeModule::Reset()
{
    templatea::Module().Reset();
    m_setOutputs.store(nullptr);
    m_dataWord.store(nullptr);
}

MicrocodeModule& Module()
{
    // Function-local so that the object exists although nothing in a static library
    // registers it.
    static MicrocodeModule module;
    return module;
}

} // namespace microcode
