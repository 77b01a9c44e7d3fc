#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace jorvane {

// The pulse tests and the PWM of the pulse-test view, without widgets: the dongle command each
// action sends, and the one-shot Enable each test needs.
class JorvanePulseTests
{
public:
    struct Command
    {
        std::uint8_t command = 0;
        std::uint32_t value = 0;
        bool operator==(const Command&) const = default;
    };
    struct Test
    {
        QString caption;
        QString key;
        std::uint8_t command = 0;
        std::uint8_t lowSideCommand = 0;  // 0: the test has no side to choose
        std::array<QStringList, 3> lists; // t1, t2, t3 in microseconds
        std::array<int, 3> initial{};     // positions selected at start
    };
    enum : int { DoublePulse, ShortCircuit, ShortCircuit2, kTests };
    static constexpr std::uint8_t kPwmCommand = 6;

    static const std::vector<Test>& Tests();
    static const QStringList& Frequencies();
    static constexpr int kInitialFrequency = 2; // "4KHz"
    static constexpr int kDutyPositions = 9;    // slider 0..8: 10 % .. 90 %
    static constexpr int kInitialDuty = 4;

    // A test's value from its list positions: t1 + t2 x 0x100 + t3 x 0x10000.
    static std::uint32_t TestValue(int t1, int t2, int t3);
    // The frequency code (kHz x 256) of a list position; 0xA00 without a valid one.
    static std::uint32_t FrequencyCode(int position);
    // Tenths of the period: slider position + 1; 5 for a position off the scale.
    static std::uint32_t DutyCode(int position);
    static Command PwmStart(int frequency, int duty) { return {kPwmCommand, FrequencyCode(frequency) + DutyCode(duty)}; }
    static Command PwmStop() { return {kPwmCommand, 0}; }

    // Enable arms a test for one Test.
    void Enable(int test);
    bool Armed(int test) const;
    // Test of an armed test: its command (the arming is used up); none when not armed.
    std::optional<Command> Fire(int test, const std::array<int, 3>& positions, bool highSide);

    // Start and Stop record whether the PWM runs; a new duty or frequency re-sends it then.
    Command Start(int frequency, int duty);
    Command Stop();
    std::optional<Command> SettingChanged(int frequency, int duty) const;
    bool Running() const { return m_pwmRunning; }

private:
    std::array<bool, kTests> m_armed{};
    bool m_pwmRunning = false;
};

} // namespace jorvane
