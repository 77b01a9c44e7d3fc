/*
 * Holds the Kestrow start-up as a fixed list of steps and plays it through actions the caller
 * supplies, so the sequence itself needs no view or hardware. Steps() builds the list once on
 * first use. Run walks it in order, turning each Output, Sleep and Spi step into one call, and the
 * single ModeWord step into the SPI word for the chosen desaturation mode.
 */
#include "KestrowInitScript.h"

#include "KestrowOutputs.h"

namespace {
using Step = KestrowInitScript::Step;
using Kind = Step::Kind;
constexpr Step out(int bit, bool level) { return {Kind::Output, bit, level}; }
constexpr Step pause(int ms) { return {Kind::Sleep, ms}; }
constexpr Step spi(int word) { return {Kind::Spi, word}; }
constexpr bool High = true, Low = false;
using O = KestrowOutputs;
} // namespace

const std::vector<KestrowInitScript::Step>& KestrowInitScript::Steps()
{
    // Order matters: the chip leaves reset and is configured over SPI before Enable goes high.
    // Then the low- and high-side outputs are pulsed with 1 ms pauses between them.
    static const std::vector<Step> steps = {
        out(O::Enable, Low), pause(100),
        out(O::Reset, High), pause(100), // reset released
        spi(0x6F), spi(0x7F), spi(0x20), spi(0x30), {Kind::ModeWord, 0}, spi(0x6F), spi(0x7F),
        out(O::Enable, High), pause(100),
        out(O::PaHsB, High), out(O::PbHsB, High), out(O::PcHsB, High), pause(1),
        out(O::PaLs, High), out(O::PbLs, High), out(O::PcLs, High), pause(1),
        out(O::PaLs, Low), out(O::PbLs, Low), out(O::PcLs, Low), pause(1),
        out(O::PaHsB, Low), out(O::PbHsB, Low), out(O::PcHsB, Low), pause(1),
        out(O::PaHsB, High), out(O::PbHsB, High), out(O::PcHsB, High), pause(100),
    };
    return steps;
}

void KestrowInitScript::Run(const Actions& actions, bool noDesatMode)
{
    for (const Step& step : Steps()) {
        switch (step.kind) {
        case Kind::Output:
            actions.output(step.value, step.level);
            break;
        case Kind::Sleep:
            actions.sleep(step.value);
            break;
        case Kind::Spi:
            actions.spi(std::uint8_t(step.value));
            break;
        case Kind::ModeWord:
            actions.spi(noDesatMode ? kNoDesatModeWord : kDesatFullOnModeWord);
            break;
        }
    }
}
