#pragma once

#include "PluginInterface.h"

#include <QWidget>
#include <atomic>
#include <cstdint>

namespace templatea {

// The host's callbacks as a plug-in base outside the template views keeps them for its views:
// Init's pair in the template module state (one per plug-in), and the optional digital-output
// and data-word callbacks in the object. The module state of such a base derives from it.
class HostLink
{
public:
    // Init: both arguments are needed; a null one leaves the previous pair in place (result 1).
    static int Init(QWidget* hostWindow, SendWordFunction sendWord);
    static QWidget* HostWindow();
    static SendWordFunction SendFunction();

    // 1 and nothing stored for a null callback; `keep` false takes a callback without keeping
    // it (for views that never drive the output pins).
    int SetDigitalOutputFunction(DigitalOutputFunction setOutputs, bool keep = true);
    int InitDataWordFunction(DataWordFunction dataWord);

    DigitalOutputFunction OutputFunction() const { return m_setOutputs.load(); }
    DataWordFunction DataWord() const { return m_dataWord.load(); }
    // The two callbacks, each a silent no-op while the host has not handed it over.
    void SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) const;
    void SendDataWordCommand(std::uint8_t command, std::uint32_t value) const;

    // Back to the state after loading, Init's pair included (tests).
    void Reset();

private:
    std::atomic<DigitalOutputFunction> m_setOutputs{nullptr};
    std::atomic<DataWordFunction> m_dataWord{nullptr};
};

} // namespace templatea
