#pragma once

#include <QString>

namespace dorrin {

// The plug-in's fixed display strings: AMUX channels, step names, watchdog kinds and times,
// currents. Step names are also the keys of the sequence file, so their texts are part of the
// format (the same texts as the other devices' step names, at other places).
class LabelTable
{
public:
    static constexpr int kCount = 113;

    enum Index {
        AllFunctionsDisabled = 0,
        VoltageAtSg0 = 1,
        VoltageAtVbatsns = 18,
        TempSensor = 19,
        FirstTestChannel = 20,
        TestMuxCan1 = 25,
        LastChannel = 46,
        AckSafeCondition = 47,
        InitRegRead = 48,
        InitRegWrite = 49,
        SpeModeRegRead = 50,
        SpeModeRegWrite = 51,
        TimerRegRead = 52,
        TimerRegWrite = 53,
        AmuxRegWrite = 54,
        SimpleWatchdogRefresh = 55,
        OutOfWatchdogInhibit = 56,
        WakeupViaSpiWrite = 57,
        Can01RegWrite = 58,
        Lin01RegWrite = 59,
        Lin23RegWrite = 60,
        ModeRegWrite = 61,
        RegulatorRegWrite = 62,
        SgfsRegWrite = 63,
        Sgm0RegWrite = 64,
        Sgm1RegWrite = 65,
        SgmtRegWrite = 66,
        SgtRegWrite = 67,
        SgwuRegWrite = 68,
        SgwudRegWrite = 69,
        GotoFlashMode = 70,
        GotoInitMode = 71,
        GotoInitWithWdRefresh = 72,
        GotoResetMode = 73,
        ResetSgInputs = 74,
        IntRequest = 75,
        InterruptRegWrite = 76,
        BurnFuse = 77,
        Fuse0RegWrite = 78,
        WakeOnSpiWrite = 87,
        AssertSafebPin = 88,
        MultipleCommands = 89,
        Wait = 90,
        WatchdogSimple = 91,
        Time1ms = 95,
        CurrentOff = 105,
    };

    static QString Text(int index);
};

} // namespace dorrin
