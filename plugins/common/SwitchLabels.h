#pragma once

#include <QString>

namespace templatea {

// The option labels of the switch-detection plug-ins: AMUX channels, step names (which double
// as keys of the sequence file), wetting currents and LPM times. The first revision's table
// has 164 entries; the second keeps its order but drops the inputs its chips lack and merges
// a few step names (150 entries). Entries are named here by their place in the first table.
class SwitchLabels
{
public:
    enum class Revision { First, Second };

    enum Id {
        AllFunctionsDisabled = 0,
        VoltageAtSg0 = 1,
        VoltageAtSp0 = 22,
        TempSensor = 34,
        Sg5Divided = 35,
        V2p5Analog = 36, // first of the ten test-mode channels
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
        Sg815WetWrite = 88,   // second revision: "SG8-13 Wet Current Level Reg Write"
        Sg813WetWrite = Sg815WetWrite,
        Sg1620WetWrite = 89,  // merged into the entry above
        Sp07WetWrite = 90,
        Sp811WetWrite = 91,   // second revision: "Status Reg Read"
        SpStatusRead = 92,    // merged into the entry above
        StatusRead = SpStatusRead, // the second revision's one status register
        SgStatusRead = 93,    // merged into the entry above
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

    static constexpr int kFirstRevisionCount = 164;
    static constexpr int kSecondRevisionCount = 150;

    static int Count(Revision revision);
    // The entry at `position` of the revision's table; null outside the table.
    static QString At(Revision revision, int position);
    // Where the entry `id` stands in the revision's table (a merged entry stands for each of
    // the entries it replaces); -1 when the revision has none.
    static int Position(Revision revision, int id);
    static QString Text(Revision revision, int id) { return At(revision, Position(revision, id)); }
};

} // namespace templatea
