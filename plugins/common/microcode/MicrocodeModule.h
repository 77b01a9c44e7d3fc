#pragma once

#include "PluginInterface.h"

#include <QWidget>
#include <atomic>

namespace microcode {

// What one microcode plug-in holds for all its views beside the host link of Init (kept by the
// plug-in template's module state): the other callbacks the host hands over. Lives in the
// static base library, so each plug-in has its own.
class MicrocodeModule
{
public:
    // Init: both arguments are needed; 1 and nothing stored when either is null.
    static int Init(QWidget* hostWindow, SendWordFunction sendWord);
    static QWidget* HostWindow();
    static SendWordFunction SendFunction();

    // 1 and nothing stored for a null callback.
    int SetDigitalOutputFunction(DigitalOutputFunction setOutputs);
    int SetDataWordFunction(DataWordFunction dataWord);

    DigitalOutputFunction OutputFunction() const { return m_setOutputs.load(); }
    DataWordFunction DataWord() const { return m_dataWord.load(); }

    // Back to the state after loading (tests).
    void Reset();

private:
    std::atomic<DigitalOutputFunction> m_setOutputs{nullptr};
    std::atomic<DataWordFunction> m_dataWord{nullptr};
};

MicrocodeModule& Module();

} // namespace microcode
