#pragma once

#include "FormSpec.h"

#include <QString>

// The tables of the plug-in's register views: rows, cells, words, fields and step names.
namespace dorrin {

// The test-mode marker file: adds the "Test Mode" and "Fuses" groups and the AMUX test channels.
inline QString MarkerFile() { return QStringLiteral("C:\\DorrinTM.txt"); }

// Actions of the views' own (CommandSpec::id).
enum CommandId { GotoInitAndInit = 1, ReadAllFlags = 2 };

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

} // namespace dorrin
