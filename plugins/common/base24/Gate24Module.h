#pragma once

#include "Gate24ReplyTracker.h"
#include "PluginInterface.h"

#include <QWidget>
#include <atomic>

namespace gate24 {

// What one plug-in built on the 24-bit base holds for all its views beside the host link of
// Init (kept by the plug-in template's module state): the data-word callback, the reply
// tracker and the once-per-run firmware notice. Lives in the static base library, so every
// plug-in that links it has its own.
class ModuleState
{
public:
    // Init: both arguments are needed; a null one leaves the previous pair in place (result 1).
    static int Init(QWidget* hostWindow, SendWordFunction sendWord);
    // The plug-ins on this base never drive the dongle's outputs: the callback is not kept.
    static int SetDigitalOutputFunction(DigitalOutputFunction setOutputs) { return setOutputs ? 0 : 1; }
    int InitDataWordFunction(DataWordFunction dataWord);

    static QWidget* HostWindow();
    static SendWordFunction SendFunction();
    DataWordFunction DataWord() const { return m_dataWord.load(); }

    // Set once any view has shown a firmware notice.
    bool FirmwareWarned() const { return m_firmwareWarned; }
    void SetFirmwareWarned() { m_firmwareWarned = true; }

    Gate24ReplyTracker& Replies() { return m_replies; }

    // Back to the state after loading (tests).
    void Reset();

private:
    std::atomic<DataWordFunction> m_dataWord{nullptr};
    bool m_firmwareWarned = false;
    Gate24ReplyTracker m_replies;
};

ModuleState& Module();

} // namespace gate24
