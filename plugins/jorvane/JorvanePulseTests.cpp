/*
 * Holds the pulse-test view's fixed tables and turns list positions into dongle commands. An
 * instance keeps one arming flag per test and a PWM-running flag. Enable must come before each
 * Fire, which uses up the arming. Start and Stop set the flag that SettingChanged checks before it
 * re-sends the PWM command.
 */
#include "JorvanePulseTests.h"

namespace jorvane {

namespace {
const QStringList kHalfMicros = {"2", "2.5", "3", "3.5", "4", "4.5", "5"};
const QStringList kShortCircuitTimes = {"2", "5", "10", "20", "50", "100", "200"};
} // namespace

const std::vector<JorvanePulseTests::Test>& JorvanePulseTests::Tests()
{
    // The short-circuit tests start at positions {2, 0, 2}, which select 10, 2 and 10.
    static const std::vector<Test> tests = {
        {QStringLiteral("Double Pulse Test"), QStringLiteral("DPT"), 4, 1,
         {QStringList{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}, kHalfMicros, kHalfMicros},
         {0, 0, 0}},
        {QStringLiteral("Short Circuit Test"), QStringLiteral("SCT"), 2, 0,
         {kShortCircuitTimes, kHalfMicros, kShortCircuitTimes},
         {2, 0, 2}},
        {QStringLiteral("Short Circuit Test 2"), QStringLiteral("SCT2"), 3, 0,
         {kShortCircuitTimes, kHalfMicros, kShortCircuitTimes},
         {2, 0, 2}},
    };
    return tests;
}

const QStringList& JorvanePulseTests::Frequencies()
{
    static const QStringList frequencies = {"1KHz", "2KHz", "4KHz", "8KHz", "10KHz", "20KHz", "30KHz", "40KHz"};
    return frequencies;
}

std::uint32_t JorvanePulseTests::TestValue(int t1, int t2, int t3)
{
    auto index = [](int position) { return std::uint32_t(position < 0 ? 0 : position) & 0xFF; };
    // A negative position counts as 0 and each position is cut to one byte, so positions (2, 0, 2)
    // give 0x20002.
    return index(t1) + index(t2) * 0x100 + index(t3) * 0x10000;
}

std::uint32_t JorvanePulseTests::FrequencyCode(int position)
{
    // Every code is a multiple of 0x100, so adding the duty code 1..9 in PwmStart never carries
    // into it: position 2 (4 kHz, 0x400) with duty position 4 gives 0x405.
    static constexpr std::uint32_t kCodes[] = {0x100, 0x200, 0x400, 0x800, 0xA00, 0x1400, 0x1E00, 0x2800};
    if (position < 0 || position >= int(std::size(kCodes)))
        return 0xA00;
    return kCodes[position];
}

std::uint32_t JorvanePulseTests::DutyCode(int position)
{
    if (position < 0 || position >= kDutyPositions)
        return 5;
    return std::uint32_t(position) + 1;
}

void JorvanePulseTests::Enable(int test)
{
    if (test >= 0 && test < kTests)
        m_armed[std::size_t(test)] = true;
}

bool JorvanePulseTests::Armed(int test) const { return test >= 0 && test < kTests && m_armed[std::size_t(test)]; }

std::optional<JorvanePulseTests::Command> JorvanePulseTests::Fire(int test, const std::array<int, 3>& positions,
                                                                   bool highSide)
{
    if (!Armed(test))
        return std::nullopt;
    // The test is disarmed before the command is built, so a second Fire without a new Enable
    // yields none.
    m_armed[std::size_t(test)] = false;
    const Test& t = Tests()[std::size_t(test)];
    // A test uses its low-side command only if it has one and highSide is false: the double pulse
    // sends 1 on the low side and 4 on the high side, while the short-circuit tests always send 2
    // or 3.
    const std::uint8_t command = (t.lowSideCommand != 0 && !highSide) ? t.lowSideCommand : t.command;
    return Command{command, TestValue(positions[0], positions[1], positions[2])};
}

JorvanePulseTests::Command JorvanePulseTests::Start(int frequency, int duty)
{
    m_pwmRunning = true;
    return PwmStart(frequency, duty);
}

JorvanePulseTests::Command JorvanePulseTests::Stop()
{
    m_pwmRunning = false;
    return PwmStop();
}

std::optional<JorvanePulseTests::Command> JorvanePulseTests::SettingChanged(int frequency, int duty) const
{
    // While the PWM is stopped a change sends nothing; the next Start sends whatever setting it is
    // given.
    if (!m_pwmRunning)
        return std::nullopt;
    return PwmStart(frequency, duty);
}

} // namespace jorvane
