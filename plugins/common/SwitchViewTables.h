#pragma once

#include "SwitchLabels.h"
#include "ViewSpec.h"

#include <QString>
#include <cstdint>
#include <vector>

// The views the switch-detection plug-ins share, as tables built for one chip: the revisions
// differ in their input counts, their label table and a few documented details, not in how
// a view works.
namespace templatea {

struct SwitchChip
{
    SwitchLabels::Revision revision = SwitchLabels::Revision::First;
    int sgInputs = 0;
    int spInputs = 0;

    // The chip's label table entry for a family label.
    QString Label(int id) const { return SwitchLabels::Text(revision, id); }
};

// The nine views of one SG and one SP bit register each.
enum class BitRegisterKind {
    Tristate,
    ContWetEnable,
    InterruptEnable,
    WakeupEnable,
    CompOnly,
    LpmVtLevel,
    LpmPollLevel,
    LpmSlowPoll,
    LpmDebounce,
};
ViewSpec BitRegisterTable(int form, BitRegisterKind kind, const SwitchChip& chip);

// The device configuration register: the SP cells, then the AMUX configuration, INT_B,
// WAKE_B, VBATP and polling-timer bits with their radio groups. Without the AMUX group its
// two cells are titled "X" and only clicks change them.
ViewSpec ConfigTable(int form, const SwitchChip& chip, bool amuxGroup);

// The AMUX register: a channel list (with the temperature sensor and SG5 / 6 when the chip
// has them; ten more in test mode) and the Hi Z / Iwet choice.
ViewSpec AmuxTable(int form, const SwitchChip& chip, bool tempAndSg5, const QString& marker);

// The LPM configuration register with its polling-time list and "Go To LPM"; with
// `intTimerAndWake` also the interrupt-timer list and "Wake up via SPI".
ViewSpec LpmConfigTable(int form, const SwitchChip& chip, bool intTimerAndWake);

// Wetting-current levels: one level list per input over a 3-bit field of its register.
struct WetRegister
{
    const char* key;   // e.g. "SG0-7"
    const char* title;
    int readByte;
    const char* input; // "SG" or "SP"
    int firstInput;
    int inputs;
    int label;         // the step name's family label
};
struct LevelSet
{
    std::vector<Choice> choices; // list position -> level code
    int initial = 0;             // position of 16 mA
    std::vector<BulkSpec> bulk;
};
// Every `codeStep`-th level code from 2 mA; the bulk buttons of the same levels.
LevelSet WetLevels(const SwitchChip& chip, int codeStep, bool bulkMovesLists);
ViewSpec WetLevelTable(int form, const SwitchChip& chip, const std::vector<WetRegister>& regs, const LevelSet& levels);

// The Commands view's commands beside its status rows.
std::vector<CommandSpec> ChipCommands(const SwitchChip& chip, const Words& readAll, std::uint32_t wakeWord);

ViewSpec FuseTable(int form, const SwitchChip& chip);
ViewSpec TestMode0Table(int form, const Words& readAll);
ViewSpec TestMode1Table(int form);
ViewSpec TestMode2Table(int form);

} // namespace templatea
