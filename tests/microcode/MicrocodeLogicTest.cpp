// The widget-free pieces of the microcode views: label notation, frames, the reply state
// machine and the channel rule of the register tables.

#include "FakeWire.h"
#include "LabelRuns.h"
#include "MicrocodeFrames.h"
#include "MicrocodeReplyState.h"
#include "RegisterTableModel.h"
#include "WordBits.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

using namespace microcode;

namespace {
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

std::vector<std::uint8_t> bits(std::uint32_t value, int count)
{
    std::vector<std::uint8_t> v(std::size_t(count), 0);
    for (int i = 0; i < count && i < 32; ++i)
        v[std::size_t(i)] = (value >> i) & 1u;
    return v;
}

// A frame of the state's view goes out and gets its number on the wire.
std::uint64_t Send(MicrocodeReplyState& state, bool isRead)
{
    std::uint64_t number = 0;
    state.Send(isRead, [&] { return (number = FakeWire::Send()) != 0; });
    return number;
}

// The reply to the oldest word not answered yet (0: to word `number`), as the view shown gets it.
MicrocodeReplyState::Outcome Answer(MicrocodeReplyState& state, const std::vector<std::uint8_t>& b,
                                   std::uint64_t number = 0)
{
    MicrocodeReplyState::Outcome outcome = MicrocodeReplyState::Outcome::Ignored;
    const auto deliver = [&] { outcome = state.OnReply(b.data(), b.size()); };
    if (number)
        FakeWire::ReplyTo(number, b.data(), b.size(), deliver);
    else
        FakeWire::Reply(b.data(), b.size(), deliver);
    return outcome;
}
} // namespace

TEST(LabelRuns, ExpandsRunsCountsAndLineBreaks)
{
    const auto plain = LabelRuns::Expand(u"0-5 ck_per; 6-15 x");
    ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
    EXPECT_EQ(plain.labels.size(), 16);
    EXPECT_EQ(plain.labels[0], QStringLiteral("ck_per"));
    EXPECT_EQ(plain.labels[5], QStringLiteral("ck_per"));
    EXPECT_EQ(plain.labels[6], QStringLiteral("x"));

    const auto counted = LabelRuns::Expand(u"0-7 Control Reg/Bit {0..7}; 8-15 Control Reg Shared/Bit {0..7}");
    ASSERT_TRUE(counted.ok());
    EXPECT_EQ(counted.labels[0], QStringLiteral("Control Reg\r\nBit 0"));
    EXPECT_EQ(counted.labels[7], QStringLiteral("Control Reg\r\nBit 7"));
    EXPECT_EQ(counted.labels[8], QStringLiteral("Control Reg Shared\r\nBit 0"));

    // Counts may start anywhere and sit inside a word; a leading slash starts on line two.
    const auto offset = LabelRuns::Expand(u"0-2 x; 3-12 flag src/{3..12}; 13-15 x");
    ASSERT_TRUE(offset.ok());
    EXPECT_EQ(offset.labels[3], QStringLiteral("flag src\r\n3"));
    EXPECT_EQ(offset.labels[12], QStringLiteral("flag src\r\n12"));
    const auto inside = LabelRuns::Expand(u"0 /---------->; 1-3 Dram{1..3} private area lock; 4-15 X");
    ASSERT_TRUE(inside.ok());
    EXPECT_EQ(inside.labels[0], QStringLiteral("\r\n---------->"));
    EXPECT_EQ(inside.labels[2], QStringLiteral("Dram2 private area lock"));
    EXPECT_EQ(inside.labels[4], QStringLiteral("X"));
}

TEST(LabelRuns, RefusesNotationThatDoesNotNameEachBitOnce)
{
    const char* bad[] = {
        "0-5 ck_per",                     // bits 6..15 unnamed
        "0-5 a; 5-15 b",                  // bit 5 twice
        "0-16 a",                         // past bit 15
        "5-3 a; 0-15 b",                  // backwards
        "0-7 Bit {0..6}; 8-15 x",         // count does not fit the run
        "0-7 a;; 8-15 b",                 // empty run
        "a 0-15",                         // no bits first
    };
    for (const char* notation : bad) {
        const auto r = LabelRuns::Expand(QString::fromLatin1(notation));
        EXPECT_FALSE(r.ok()) << notation;
        EXPECT_TRUE(r.labels.isEmpty()) << notation;
    }
}

TEST(MicrocodeFrames, CommandWordsAndSingleRegisterFrames)
{
    EXPECT_EQ(MicrocodeFrames::Command(false, 0x3FF, 1), 0x7FE1);
    EXPECT_EQ(MicrocodeFrames::Command(true, 0, 0), 0x8000);
    EXPECT_EQ(MicrocodeFrames::WriteFrame(0x100, 0), 0x20010000u);
    EXPECT_EQ(MicrocodeFrames::WriteFrame(0x3FF, 0x0100), 0x7FE10100u);
    EXPECT_EQ(MicrocodeFrames::WriteFrame(0x1A9, 0x001F), 0x3521001Fu);
    EXPECT_EQ(MicrocodeFrames::ReadFrame(0x120), 0xA4010000u);
    // An address beyond ten bits gives a command half of 0.
    EXPECT_EQ(MicrocodeFrames::ReadFrame(0x400), 0u);
    EXPECT_EQ(MicrocodeFrames::WriteFrame(0x400, 0x1234), 0x00001234u);

    const BitVector v = WordBits::Of(0xAAA8, 16);
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(v[15], 1);
    EXPECT_EQ(v[0], 0);
}

TEST(MicrocodeReplyState, ReplyTable)
{
    // Each row: frames sent (R = read, W = any other) and replies delivered (value/bits; bits
    // 0 is a count-0 message), with the outcome of the last reply and the state after it.
    using O = MicrocodeReplyState::Outcome;
    struct Reply
    {
        std::uint32_t value;
        int bits;
    };
    struct Row
    {
        const char* what;
        const char* sent;
        std::vector<Reply> replies;
        O last;
        bool pendingAfter;
        bool errorAfter;
        std::uint16_t valueAfter;
    };
    const std::vector<Row> rows = {
        {"read answered", "R", {{0xAAA81234, 32}}, O::Painted, false, false, 0x1234},
        {"count 0 never ends a read", "R", {{0, 0}}, O::Ignored, true, false, 0},
        {"count 0 then the read's reply", "R", {{0, 0}, {0xAAA80042, 32}}, O::Painted, false, false, 0x0042},
        {"write's reply first, then the read's", "WR", {{0xAAA8AAA8, 32}, {0xAAA8BEEF, 32}}, O::Painted, false, false, 0xBEEF},
        {"write's reply is not the read's", "WR", {{0xAAA80001, 32}}, O::Compared, true, true, 0x0001},
        {"32-bit pattern matches", "W", {{0xAAA8AAA8, 32}}, O::Compared, false, false, 0xAAA8},
        {"32-bit high half differs", "W", {{0xAAA9AAA8, 32}}, O::Compared, false, true, 0xAAA8},
        {"16-bit reply compared with 0xAAA8", "W", {{0x0000AAA8, 16}}, O::Compared, false, false, 0xAAA8},
        {"16-bit mismatch", "W", {{0x0000AAA0, 16}}, O::Compared, false, true, 0xAAA0},
        {"a good reply clears the error", "WW", {{0x1, 16}, {0xAAA8, 16}}, O::Compared, false, false, 0xAAA8},
        {"count 0 leaves the error", "W", {{0x1, 16}, {0, 0}}, O::Ignored, false, true, 0x0001},
        {"oversize reply: 144 bits, 32 kept", "W", {{0xAAA8AAA8, 144}}, O::Compared, false, false, 0xAAA8},
        {"a reply to no frame of the view is not judged", "", {{0x1234, 32}}, O::Ignored, false, false, 0x1234},
    };
    for (const Row& r : rows) {
        FakeWire::Reset();
        MicrocodeReplyState state;
        for (const char* c = r.sent; *c; ++c)
            Send(state, *c == 'R');
        O last = O::Ignored;
        for (const Reply& reply : r.replies) {
            std::vector<std::uint8_t> b = bits(reply.value, reply.bits);
            last = b.empty() ? state.OnReply(nullptr, 0) : Answer(state, b);
        }
        EXPECT_EQ(int(last), int(r.last)) << r.what;
        EXPECT_EQ(state.ReadPending(), r.pendingAfter) << r.what;
        EXPECT_EQ(state.SpiError(), r.errorAfter) << r.what;
        EXPECT_EQ(state.ReplyValue(), r.valueAfter) << r.what;
    }
}

TEST(MicrocodeReplyState, WriteCancelsAReadAndHidingForgetsIt)
{
    // Read, then Write before the reply: the read's reply is compared, not painted.
    MicrocodeReplyState state;
    Send(state, true);
    state.CancelRead();
    Send(state, false);
    const auto b = bits(0xAAA81234, 32);
    EXPECT_EQ(Answer(state, b), MicrocodeReplyState::Outcome::Compared);
    EXPECT_TRUE(state.SpiError());

    // A read whose view was hidden is over; nothing paints later.
    FakeWire::Reset();
    MicrocodeReplyState hidden;
    Send(hidden, true);
    hidden.Forget();
    EXPECT_FALSE(hidden.ReadPending());
    EXPECT_NE(Answer(hidden, b), MicrocodeReplyState::Outcome::Painted);

    // A read that could not be sent is not pending; a failed write owes nothing.
    MicrocodeReplyState failed;
    const auto unsent = [] { return FakeWire::Send(false) != 0; };
    Send(failed, false);
    EXPECT_FALSE(failed.Send(false, unsent));
    EXPECT_EQ(failed.Outstanding(), 1u);
    Send(failed, true);
    EXPECT_TRUE(failed.ReadPending());
    EXPECT_FALSE(failed.Send(true, unsent));
    EXPECT_FALSE(failed.ReadPending());
    EXPECT_EQ(failed.Outstanding(), 2u);
}

TEST(MicrocodeReplyState, TheReplyToAnotherViewsFrameIsNeitherPaintedNorCounted)
{
    // Two views of one plug-in: the first view's write goes out, then the second view's read.
    // The write's echo reaches the second view first.
    MicrocodeReplyState first;
    MicrocodeReplyState second;
    Send(first, false);
    Send(second, true);
    const auto echo = bits(0x12345678, 32); // no reply pattern: compared, it would be an error
    EXPECT_EQ(Answer(second, echo), MicrocodeReplyState::Outcome::Ignored);
    EXPECT_FALSE(second.SpiError());
    EXPECT_EQ(second.Mismatches(), 0u);
    EXPECT_TRUE(second.ReadPending());
    const auto answer = bits(0xAAA80042, 32);
    EXPECT_EQ(Answer(second, answer), MicrocodeReplyState::Outcome::Painted);
    EXPECT_EQ(second.ReplyValue(), 0x0042);
}

TEST(MicrocodeReplyState, ALostReplyIsForgottenAfterTheTimeOut)
{
    auto now = std::chrono::steady_clock::time_point{};
    MicrocodeReplyState state([&] { return now; });
    Send(state, false); // its reply never comes
    FakeWire::Drop();
    now += std::chrono::milliseconds(1500);
    Send(state, true);
    const auto b = bits(0xAAA80077, 32);
    EXPECT_EQ(Answer(state, b), MicrocodeReplyState::Outcome::Painted);
    EXPECT_EQ(state.ReplyValue(), 0x0077);
    EXPECT_EQ(state.Lost(), 1u);

    // A read whose reply does not come in time is given up; its reply, coming after all, is
    // not painted.
    Send(state, true);
    now += std::chrono::milliseconds(1500);
    EXPECT_EQ(Answer(state, b), MicrocodeReplyState::Outcome::Ignored);
    EXPECT_FALSE(state.ReadPending());
    EXPECT_EQ(state.Lost(), 2u);
}

TEST(MicrocodeReplyState, MismatchesAndLostRepliesAreCountedForGood)
{
    auto now = std::chrono::steady_clock::time_point{};
    MicrocodeReplyState state([&] { return now; });
    const auto good = bits(0xAAA8, 16), bad = bits(0xAAA9, 16);
    for (int i = 0; i < 4; ++i)
        Send(state, false);
    Answer(state, bad);
    // A later good reply clears the flag but not the count; messages without a reply do neither.
    Answer(state, good);
    EXPECT_FALSE(state.SpiError());
    state.OnReply(good.data(), 0);
    EXPECT_EQ(state.Mismatches(), 1u);
    EXPECT_EQ(state.Outstanding(), 2u);
    EXPECT_EQ(state.Lost(), 0u);
    // The two still owed are taken as lost after the time-out, each once, though a later
    // reply passes them too.
    now += std::chrono::milliseconds(1500);
    const auto later = Send(state, false);
    Answer(state, good, later);
    EXPECT_EQ(state.Lost(), 2u);
    // One passed by a later reply before its time-out is lost at once; one given up is lost.
    Send(state, false);
    Answer(state, good, Send(state, false));
    EXPECT_EQ(state.Lost(), 3u);
    Send(state, false);
    state.Forget();
    EXPECT_EQ(state.Lost(), 4u);
    EXPECT_EQ(state.Mismatches(), 1u);
}

TEST(RegisterTableModel, SharedLabelsMarkerRowsAndChannels)
{
    const RegisterRows rows = {
        {"a", 0x100, "0-15 A/{0..15}"},
        {"b", 0x101, "as entry 0"},
        {"test", 0x102, "0-15 T", "C:\\Marker.txt"},
        {"c", 0x103, "0-15 A/{0..15}"},
    };
    int asked = 0;
    RegisterTableModel without;
    ASSERT_TRUE(without.Build(rows, [&](const QString&) { ++asked; return false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(without.Count(), 3);
    EXPECT_EQ(without.Entries()[2].name, QStringLiteral("c"));
    // Rows with the same labels share one set.
    EXPECT_EQ(without.LabelSetCount(), 2);
    EXPECT_EQ(without.Labels(1)[4], QStringLiteral("A\r\n4"));

    RegisterTableModel with;
    ASSERT_TRUE(with.Build(rows, [](const QString& m) { return m == QStringLiteral("C:\\Marker.txt"); }));
    EXPECT_EQ(with.Count(), 4);

    // Channel rule: selection adds 0x20 per channel; a radio gives base + position.
    with.SetChannelCount(3);
    EXPECT_EQ(with.Select(3), 0x103);
    EXPECT_EQ(with.ChooseChannel(3), 0x143);
    EXPECT_EQ(with.Select(1), 0x141);
    EXPECT_EQ(with.ChooseChannel(2), 0x121);
    EXPECT_EQ(with.ChooseChannel(4), 0x121); // no fourth channel
    EXPECT_EQ(with.Select(-1), 0);

    RegisterTableModel broken;
    QString error;
    EXPECT_FALSE(broken.Build({{"a", 1, "as entry 0"}}, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(broken.Build({{"a", 1, "0-14 a"}}, nullptr, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("a: ")));
    EXPECT_EQ(broken.Count(), 0);
}
