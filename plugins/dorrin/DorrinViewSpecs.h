#pragma once

#include "FormSpec.h"

#include <QString>

// The tables of the plug-in's register views: rows, cells, words, fields and step names.
namespace dorrin {

// The test-mode marker file: adds the "Test Mode" and "Fuses" groups and the AMUX test channels.
inline QString MarkerFile() { return QStringLiteral("C:\\DorrinTM.txt"); }

// Actions of the views' own (CommandSpec::id).
enum CommandId {
    GotoInitAndInit = 1,
    ReadAllFlags = 2,
    StartWatchdog = 3,
    StopWatchdog = 4,
    SkipWatchdog = 5,
    FirstModeCommand = 10, // + the SpeModeCommands index
};

// The sense-input registers, one view each.
enum class SenseInput { Sgfs, Sgm0, Sgm1, SgmTimer, SgTristate, SgWakeup, SgWud };

// The SPE Mode view's command box, and the watchdog view's boxes and lists.
inline QString ModeCommandsGroup() { return QStringLiteral("SPE_MODE Commands"); }
inline QString WatchdogSettingsGroup() { return QStringLiteral("Watchdog Refresh Settings"); }
enum WatchdogField { WatchdogModeField = 0, WatchdogTimingField = 1, WatchdogSkipField = 2 };

regrows::FormSpec AmuxViewSpec();
regrows::FormSpec Can01ViewSpec();
regrows::FormSpec InitViewSpec();
regrows::FormSpec InterruptViewSpec();
regrows::FormSpec Lin01ViewSpec();
regrows::FormSpec Lin23ViewSpec();
regrows::FormSpec ModeViewSpec();
regrows::FormSpec RamaViewSpec();
regrows::FormSpec RambViewSpec();
regrows::FormSpec ReadallflagsViewSpec();
regrows::FormSpec RegulatorViewSpec();
regrows::FormSpec FuseViewSpec();
regrows::FormSpec SenseInputViewSpec(SenseInput which);
regrows::FormSpec SpemodeViewSpec();
regrows::FormSpec TimersViewSpec();
regrows::FormSpec TmViewSpec();
regrows::FormSpec WdrefreshViewSpec();

} // namespace dorrin
