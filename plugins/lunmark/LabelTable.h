#pragma once

#include <QString>

namespace lunmark {

// The plug-in's fixed display strings: AMUX channels, step names, wetting currents and LPM
// times. Indices are stable; entries other devices use keep their places.
class LabelTable
{
public:
    static constexpr int kCount = 164;

    enum Index {
        AllFunctionsDisabled = 0,
        VoltageAtSg0 = 1,
        VoltageAtSp0 = 22,
        TempSensor = 34,
        AmuxRegWrite = 53,
        SgContWetWrite = 67,
        SpContWetWrite = 68,
        SgCompOnlyWrite = 69,
        SpCompOnlyWrite = 70,
        DeviceConfigWrite = 71,
        SgIntEnWrite = 72,
        SpIntEnWrite = 73,
        LpmConfigWrite = 74,
        GoToLpmWrite = 75,
        WakeViaSpiRead = 76,
        SgPollLevelWrite = 77,
        SpPollLevelWrite = 78,
        SgSlowPollWrite = 79,
        SpSlowPollWrite = 80,
        SpTristateWrite = 81,
        SgTristateWrite = 82,
        SpDebounceWrite = 83,
        SgDebounceWrite = 84,
        SgLpmVtWrite = 85,
        SpLpmVtWrite = 86,
        Sg07WetWrite = 87,
        Sg815WetWrite = 88,
        Sg1620WetWrite = 89,
        Sp07WetWrite = 90,
        Sp811WetWrite = 91,
        SpStatusRead = 92,
        SgStatusRead = 93,
        FaultStatusRead = 94,
        IntPulseRequest = 95,
        SpiCheck = 96,
        SoftwareReset = 97,
        SgwuWrite = 98,
        SpwuWrite = 99,
        GotoFlashMode = 101,
        GotoInitMode = 102,
        GotoResetMode = 104,
        ResetSgInputs = 105,
        BurnFuse = 108,
        Fuse0Write = 109,
        AssertSafebPin = 119,
        Wait = 121,
        SetData0High = 122,
        SetData0Low = 123,
        Current2mA = 124,
        PollTime0 = 132,
        IntTimer0 = 148,
    };

    static QString Text(int index);
};

} // namespace lunmark
