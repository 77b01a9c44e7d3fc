/*
 * Forwards Init, HostWindow and SendFunction to the plug-in's template module state and keeps the
 * two optional callbacks in atomics, so each wrapper loads the current pointer without a lock and
 * skips the call while it is null.
 */
#include "HostLink.h"

#include "TemplateAModule.h"

namespace templatea {

int HostLink::Init(QWidget* hostWindow, SendWordFunction sendWord) { return Module().Init(hostWindow, sendWord); }

QWidget* HostLink::HostWindow() { return Module().HostWindow(); }

SendWordFunction HostLink::SendFunction() { return Module().SendFunction(); }

// With keep false a non-null callback still returns 0 but is not stored, so SetDigitalOutputs
// stays a no-op.
int HostLink::SetDigitalOutputFunction(DigitalOutputFunction setOutputs, bool keep)
{
    if (!setOutputs)
        return 1;
    if (keep)
        m_setOutputs.store(setOutputs);
    return 0;
}

int HostLink::InitDataWordFunction(DataWordFunction dataWord)
{
    if (!dataWord)
        return 1;
    m_dataWord.store(dataWord);
    return 0;
}

void HostLink::SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) const
{
    if (DigitalOutputFunction f = OutputFunction())
        f(values, mask);
}

void HostLink::SendDataWordCommand(std::uint8_t command, std::uint32_t value) const
{
    if (DataWordFunction f = DataWord())
        f(command, value);
}

void HostLink::Reset()
{
    Module().Reset();
    m_setOutputs.store(nullptr);
    m_dataWord.store(nullptr);
}

} // namespace templatea
