// The Rendle view's rules without widgets: register words, the combos kept in step with the
// cells, the PWM word, the bridge outputs and the one read slot.

#include "PwmFrequencyCases.h"
#include "RecordingNotifier.h"
#include "RendleBridge.h"
#include "RendleFields.h"
#include "RendleReadSlot.h"
#include "RendleRegisters.h"

#include <QStringList>
#include <gtest/gtest.h>

using R = RendleRegisters;
using F = RendleFields;

TEST(RendleRegisters, WordsCarryTheWriteFlagTheRegisterAndThirteenDataBits)
{
    EXPECT_EQ(R::ReadWord(0), 0x0000);
    EXPECT_EQ(R::ReadWord(1), 0x2000);
    EXPECT_EQ(R::ReadWord(2), 0x4000);
    EXPECT_EQ(R::ReadWord(3), 0x6000);
    EXPECT_EQ(R::WriteWord(1, 1u << 0 | 1u << 11), 0xA801); // OT and FRM
    EXPECT_EQ(R::WriteWord(2, 0xFFFF), 0xDFFF);             // nothing beyond bit 12
    EXPECT_EQ(R::WriteWord(3, 0x1000), 0xF000);
    EXPECT_FALSE(R::Writable(0));
    EXPECT_TRUE(R::Writable(3));
}

namespace {
// The control register's cells by name, for readable expectations.
std::uint16_t bits(std::initializer_list<int> cells)
{
    std::uint16_t v = 0;
    for (int c : cells)
        v |= std::uint16_t(1u << c);
    return v;
}
} // namespace

TEST(RendleFields, ModeAndDirectionSetTheirCellsByTheTable)
{
    const struct
    {
        int mode, direction;
        std::uint16_t control; // MODE, VIN1, VIN2 after both picks
        bool recirculation;
    } rows[] = {
        {F::kHBridge, F::kForward, bits({R::MODE, R::VIN1, R::VIN2}), false},
        {F::kHBridge, F::kReverse, bits({R::MODE, R::VIN2}), false},
        {F::kHalfBridge, F::kForward, bits({R::VIN1}), true},
        {F::kHalfBridge, F::kReverse, bits({R::VIN2}), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode << " direction " << r.direction);
        // Either order of picks ends the same.
        for (bool modeFirst : {true, false}) {
            F f;
            if (modeFirst) {
                f.Choose(F::InputMode, r.mode);
                f.Choose(F::Direction, r.direction);
            } else {
                f.Choose(F::Direction, r.direction);
                f.Choose(F::InputMode, r.mode);
            }
            EXPECT_EQ(f.Cells(R::Control), r.control);
            EXPECT_EQ(f.RecirculationEnabled(), r.recirculation);
        }
    }
    // The direction touches only VIN1 and VIN2, as the mode combo says, not the MODE cell.
    F f;
    f.CellClicked(R::Control, R::MODE, true); // "H-Bridge" by the cell
    f.Choose(F::InputMode, F::kHalfBridge);
    f.CellClicked(R::Control, R::EN, true);
    f.Choose(F::Direction, F::kReverse);
    EXPECT_EQ(f.Cells(R::Control), bits({R::VIN2, R::EN}));
    f.Choose(F::Direction, 2); // no such entry
    EXPECT_EQ(f.Selection(F::Direction), F::kReverse);
}

TEST(RendleFields, PicksWriteFieldsAndClicksAndReadsPickThemAgain)
{
    F f;
    // At the start the combos show their own entries and the cells are clear.
    EXPECT_EQ(f.Selection(F::CurrentLimit), 1);
    EXPECT_EQ(f.Selection(F::SlewRate), 4);
    EXPECT_EQ(f.Selection(F::Activate), 1);
    EXPECT_EQ(f.Cells(R::Control), 0);
    EXPECT_FALSE(f.RecirculationEnabled());

    const struct
    {
        F::Combo combo;
        int index;
        int reg;
        std::uint16_t cells;
    } picks[] = {
        {F::CurrentLimit, 3, R::Control, bits({R::ILIM0, R::ILIM1})},
        {F::CurrentLimit, 2, R::Control, bits({R::ILIM1})},
        {F::SlewRate, 5, R::Control, bits({R::SR0, R::SR2})},
        {F::SlewRate, 6, R::Control, bits({R::SR1, R::SR2})},
        {F::InputSelection, 1, R::Control, bits({R::INPUT})},
        {F::Activate, 0, R::Control, bits({R::CL})},
        {F::Activate, 1, R::Control, 0},
        {F::OverVoltage, 1, R::FaultMask, bits({R::DOV})},
        {F::Recirculation, 1, R::Control, 0},
    };
    for (const auto& p : picks) {
        F one;
        one.Choose(p.combo, p.index);
        EXPECT_EQ(one.Cells(p.reg), p.cells) << p.combo << " " << p.index;
        EXPECT_EQ(one.Selection(p.combo), p.index);
    }

    // Clicks pick the combo that shows the cell; VIN cells say nothing about the direction.
    f.CellClicked(R::Control, R::ILIM0, true);
    EXPECT_EQ(f.Selection(F::CurrentLimit), 1);
    f.CellClicked(R::Control, R::ILIM1, true);
    EXPECT_EQ(f.Selection(F::CurrentLimit), 3);
    f.CellClicked(R::Control, R::SR2, true);
    EXPECT_EQ(f.Selection(F::SlewRate), 4);
    f.CellClicked(R::Control, R::MODE, true);
    EXPECT_EQ(f.Selection(F::InputMode), F::kHBridge);
    EXPECT_FALSE(f.RecirculationEnabled());
    f.CellClicked(R::Control, R::MODE, false);
    EXPECT_EQ(f.Selection(F::InputMode), F::kHalfBridge);
    EXPECT_TRUE(f.RecirculationEnabled());
    f.CellClicked(R::Control, R::CL, true);
    EXPECT_EQ(f.Selection(F::Activate), 0);
    f.CellClicked(R::FaultMask, R::DOV, true);
    EXPECT_EQ(f.Selection(F::OverVoltage), 1);
    f.CellClicked(R::Control, R::VIN1, false);
    f.CellClicked(R::Control, R::VIN2, true);
    EXPECT_EQ(f.Selection(F::Direction), F::kForward);

    // A read of the control register: MODE 0, ILIM 3 shows "Half-Bridge", "10.7" and lets
    // "Recirculation" be chosen; the direction stays as it was.
    F read;
    read.Choose(F::Direction, F::kReverse);
    read.Painted(R::Control, bits({R::ILIM0, R::ILIM1, R::SR1, R::INPUT}) | 0xE000);
    EXPECT_EQ(read.Cells(R::Control), bits({R::ILIM0, R::ILIM1, R::SR1, R::INPUT}));
    EXPECT_EQ(F::Combos()[F::InputMode].entries[std::size_t(read.Selection(F::InputMode))], std::string("Half-Bridge"));
    EXPECT_EQ(F::Combos()[F::CurrentLimit].entries[std::size_t(read.Selection(F::CurrentLimit))], std::string("10.7"));
    EXPECT_TRUE(read.RecirculationEnabled());
    EXPECT_EQ(read.Selection(F::SlewRate), 2);
    EXPECT_EQ(read.Selection(F::InputSelection), 1);
    EXPECT_EQ(read.Selection(F::Activate), 1);
    EXPECT_EQ(read.Selection(F::Direction), F::kReverse);
    read.Painted(R::FaultMask, bits({R::DOV}));
    EXPECT_EQ(read.Selection(F::OverVoltage), 1);
    read.Painted(R::Status, 0x0FFF);
    EXPECT_EQ(read.Cells(R::Status), 0x0FFF);
}

TEST(RendleFields, ClearBitsAndEnableNoResetCombosWithoutTheirCells)
{
    // Clear Bits of the control register puts its combos on their first entries whatever
    // the cleared cells say: "H-Bridge" with MODE 0, "Yes" with CL 0.
    F f;
    f.Choose(F::InputMode, F::kHalfBridge);
    f.Choose(F::Activate, 0);
    f.Choose(F::CurrentLimit, 3);
    f.Choose(F::Recirculation, F::kLowSide);
    f.Choose(F::OverVoltage, 1);
    f.Clear(R::Control);
    EXPECT_EQ(f.Cells(R::Control), 0);
    for (F::Combo c : {F::CurrentLimit, F::SlewRate, F::InputMode, F::InputSelection, F::Direction, F::Activate})
        EXPECT_EQ(f.Selection(c), 0) << c;
    EXPECT_EQ(f.Selection(F::Recirculation), F::kLowSide) << "not one of the six";
    EXPECT_TRUE(f.RecirculationEnabled());
    EXPECT_EQ(f.Selection(F::OverVoltage), 1);
    f.Clear(R::FaultMask);
    EXPECT_EQ(f.Cells(R::FaultMask), 0);
    EXPECT_EQ(f.Selection(F::OverVoltage), 0);
    f.Painted(R::DeviceId, 0x0003);
    f.Clear(R::DeviceId); // no Clear Bits there
    EXPECT_EQ(f.Cells(R::DeviceId), 0x0003);

    // "Enable: No" moves the combos and clears only VIN1 and VIN2.
    F e;
    e.Choose(F::InputMode, F::kHalfBridge);
    e.Choose(F::Direction, F::kReverse);
    e.Choose(F::Recirculation, F::kLowSide);
    e.Choose(F::SlewRate, 7);
    e.Choose(F::Activate, 0);
    e.Choose(F::InputSelection, 1);
    e.EnableNo();
    EXPECT_EQ(e.Selection(F::CurrentLimit), 1);
    EXPECT_EQ(e.Selection(F::SlewRate), 4);
    EXPECT_EQ(e.Selection(F::InputMode), F::kHBridge);
    EXPECT_EQ(e.Selection(F::InputSelection), 0);
    EXPECT_EQ(e.Selection(F::Direction), F::kForward);
    EXPECT_EQ(e.Selection(F::Recirculation), F::kHighSide);
    EXPECT_FALSE(e.RecirculationEnabled());
    EXPECT_EQ(e.Selection(F::Activate), 1);
    EXPECT_EQ(e.Cells(R::Control), bits({R::SR0, R::SR1, R::SR2, R::INPUT, R::CL}));
}

TEST(RendleBridge, ThePwmWordByTheControls)
{
    using C = RendleBridge::Controls;
    const struct
    {
        int duty;
        bool forward;
        int recirculation, mode;
        std::uint16_t frequency;
        std::uint32_t value;
    } rows[] = {
        {0, true, F::kHighSide, F::kHBridge, 5000, 0x0013880A},
        {0, false, F::kLowSide, F::kHalfBridge, 5000, 0x0713880A},
        {8, true, F::kHighSide, F::kHBridge, 5000, 0x0013885A},
        {4, true, F::kLowSide, F::kHBridge, 65535, 0x02FFFF32},
        {9, false, F::kHighSide, F::kHBridge, 10, 0x01000A32},   // no such position: 50 %
        {-1, true, F::kHighSide, F::kHalfBridge, 0, 0x04000032},
        {2, true, F::kHighSide, F::kHBridge, 12, 0x00000C1E},
    };
    for (const auto& r : rows) {
        C c;
        c.dutyPosition = r.duty;
        c.forward = r.forward;
        c.recirculation = r.recirculation;
        c.inputMode = r.mode;
        EXPECT_EQ(RendleBridge::PwmValue(c, r.frequency), r.value) << r.frequency << " " << r.duty;
    }
}

namespace {
// A bridge whose host calls become lines: "out VALUES/MASK", "cmd COMMAND VALUE".
struct RecordedBridge
{
    QStringList log;
    RendleBridge bridge{{[this](std::uint32_t v, std::uint32_t m) { log << QStringLiteral("out %1/%2").arg(v, 0, 16).arg(m, 0, 16); },
                         [this](std::uint8_t c, std::uint32_t v) { log << QStringLiteral("cmd %1 %2").arg(c).arg(v, 0, 16); }}};
};

RendleBridge::Controls controls(int mode, int recirculation, const char* frequency = "5000", bool forward = true)
{
    RendleBridge::Controls c;
    c.inputMode = mode;
    c.recirculation = recirculation;
    c.frequencyText = QString::fromLatin1(frequency);
    c.forward = forward;
    return c;
}
} // namespace

TEST(RendleBridge, OutputsEnableResendAndStopInBothModes)
{
    RecordedBridge b;
    b.bridge.Init();
    EXPECT_EQ(b.log, QStringList{"out 20/63"});
    EXPECT_EQ(b.bridge.Outputs(), 0) << "the shadow does not follow the start-up outputs";

    // Direction radios touch only the shadow; Start sends it, then the PWM.
    b.log.clear();
    const auto hBridge = controls(F::kHBridge, F::kHighSide);
    b.bridge.SetDirection(false);
    b.bridge.SetDirection(true);
    EXPECT_TRUE(b.log.isEmpty());
    b.bridge.Start(hBridge);
    EXPECT_EQ(b.log, (QStringList{"out 1/3", "cmd 3 80138832"}));
    EXPECT_TRUE(b.bridge.Running());

    // While running: enabling and un-disabling resend it, the opposite ones do not; the
    // duty slider resends it with the field as it now stands.
    b.log.clear();
    b.bridge.SetEnable(false, hBridge);
    b.bridge.SetDisable(true, hBridge);
    b.bridge.SetEnable(true, hBridge);
    b.bridge.SetDisable(false, controls(F::kHBridge, F::kHighSide, "1000"));
    EXPECT_EQ(b.log, (QStringList{"out 1/20", "out 41/40", "out 61/20", "out 61/3", "cmd 3 80138832", "out 21/40",
                                  "out 21/3", "cmd 3 8003e832"}));

    // Stop in "H-Bridge": the shadow's direction outputs as they are, then both cleared for
    // the next Start; the PWM word keeps the frequency Start took.
    b.log.clear();
    b.bridge.Stop(controls(F::kHBridge, F::kHighSide, "2000"));
    EXPECT_EQ(b.log, (QStringList{"out 21/3", "cmd 3 3e832"}));
    EXPECT_FALSE(b.bridge.Running());
    EXPECT_EQ(b.bridge.Outputs(), 0x20);
    b.log.clear();
    b.bridge.DutyMoved(hBridge);
    EXPECT_TRUE(b.log.isEmpty()) << "the slider sends nothing while stopped";

    // Stop in "Half-Bridge": the recirculation side decides the direction outputs.
    b.bridge.Stop(controls(F::kHalfBridge, F::kHighSide));
    b.bridge.Stop(controls(F::kHalfBridge, F::kLowSide));
    EXPECT_EQ(b.log, (QStringList{"out 23/3", "cmd 3 403e832", "out 20/3", "cmd 3 603e832"}));
    EXPECT_EQ(b.bridge.Outputs(), 0x20);
}

TEST(RendleBridge, AFrequencyThatDoesNotFitIsRefusedAndNothingIsSent)
{
    RecordingNotifier notes;
    ScopedNotifier scope(&notes);
    for (const PwmFrequencyCase& c : PwmFrequencyCases()) {
        SCOPED_TRACE(c.text);
        notes.clear();
        RecordedBridge b;
        b.bridge.Start(controls(F::kHBridge, F::kHighSide, c.text));
        if (c.sent) {
            EXPECT_EQ(b.log, (QStringList{"out 0/3", QStringLiteral("cmd 3 %1").arg(0x80000032u | std::uint32_t(*c.sent) << 8, 0, 16)}));
            EXPECT_TRUE(notes.texts().isEmpty());
            continue;
        }
        EXPECT_TRUE(b.log.isEmpty());
        EXPECT_FALSE(b.bridge.Running());
        EXPECT_EQ(notes.texts(), QStringList{PwmRefusalText(c)});
    }

    // Running at 1000 Hz: a resend with a refused field sends nothing and keeps it running,
    // and Stop keeps the frequency Start took.
    RecordedBridge b;
    b.bridge.Start(controls(F::kHBridge, F::kHighSide, "1000"));
    b.log.clear();
    notes.clear();
    b.bridge.DutyMoved(controls(F::kHBridge, F::kHighSide, "-5"));
    EXPECT_TRUE(b.log.isEmpty());
    EXPECT_EQ(notes.count(), 1);
    EXPECT_TRUE(b.bridge.Running());
    EXPECT_EQ(b.bridge.FrequencyText(), QStringLiteral("1000"));
    b.bridge.Stop(controls(F::kHBridge, F::kHighSide, "-5"));
    EXPECT_EQ(b.log, (QStringList{"out 0/3", "cmd 3 3e832"}));
}

TEST(RendleReadSlot, TheAnswerComesWithTheReplyToTheFrameAfterTheRead)
{
    using Next = RendleReadSlot::Next;
    const auto t0 = std::chrono::steady_clock::time_point{};
    RendleReadSlot slot;
    EXPECT_EQ(slot.Reply(0), Next::Nothing);

    // Nothing followed the read frame: its reply asks for the read word once more, whose
    // reply is painted.
    slot.Start(3, t0);
    slot.FrameSent(1, true);
    EXPECT_EQ(slot.Reply(0), Next::Nothing) << "a reply owed to an earlier frame";
    EXPECT_EQ(slot.Reply(1), Next::SendFollowUp);
    slot.FrameSent(2, false);
    EXPECT_EQ(slot.Reply(2), Next::Paint);
    EXPECT_EQ(slot.Register(), 3);

    // A Write that went out right after the read frame clocks the answer out itself.
    slot.Start(1, t0);
    slot.FrameSent(3, true);
    slot.FrameSent(4, false);
    EXPECT_EQ(slot.Reply(3), Next::Nothing);
    EXPECT_EQ(slot.Reply(4), Next::Paint);

    // A newer read supersedes: the older one's frames answer nothing.
    slot.Start(2, t0);
    slot.FrameSent(5, true);
    slot.Start(0, t0);
    slot.FrameSent(6, true);
    EXPECT_EQ(slot.Reply(5), Next::Nothing);
    EXPECT_EQ(slot.Reply(6), Next::SendFollowUp);
    EXPECT_EQ(slot.Register(), 0);

    // A frame of the read that was not sent ends the read.
    slot.FrameSent(7, false);
    slot.FrameFailed(7);
    EXPECT_FALSE(slot.Active());
    EXPECT_EQ(slot.Reply(7), Next::Nothing);

    // Busy until its replies are overdue.
    slot.Start(3, t0);
    EXPECT_TRUE(slot.Busy(t0 + std::chrono::milliseconds(999)));
    EXPECT_FALSE(slot.Busy(t0 + RendleReadSlot::kTimeout));
}
