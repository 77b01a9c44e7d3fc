#include "Gate24Module.h"

#include "TemplateAModule.h"

namespace gate24 {

int ModuleState::Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return templatea::Module().Init(hostWindow, sendWord);
}

QWidget* ModuleState::HostWindow() { return templatea::Module().HostWindow(); }

SendWordFunction ModuleState::SendFunction() { return templatea::Module().SendFunction(); }

int ModuleState::InitDataWordFunction(DataWordFunction dataWord)
{
    if (!dataWord)
        return 1;
    m_dataWord.store(dataWord);
    return 0;
}

void ModuleState::Reset()
{
    templatea::Module().Reset();
    m_dataWord.store(nullptr);
    m_firmwareWarned = false;
    m_replies.Reset();
}

ModuleState& Module()
{
    // Function-local so that it exists although nothing in a static library registers it.
    static ModuleState state;
    return state;
}

} // namespace gate24
