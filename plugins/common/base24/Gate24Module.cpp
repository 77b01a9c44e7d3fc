#include "Gate24Module.h"

namespace gate24 {

int ModuleState::Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    if (!hostWindow || !sendWord)
        return 1;
    m_hostWindow = hostWindow;
    m_sendWord.store(sendWord);
    return 0;
}

int ModuleState::InitDataWordFunction(DataWordFunction dataWord)
{
    if (!dataWord)
        return 1;
    m_dataWord.store(dataWord);
    return 0;
}

void ModuleState::Reset()
{
    m_hostWindow = nullptr;
    m_sendWord.store(nullptr);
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
