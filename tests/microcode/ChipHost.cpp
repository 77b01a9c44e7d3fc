/*
 * Stands in for the host's send function against a MicrocodeChip. Send numbers each attempt, turns
 * the bit array into a word and logs it as a frame. It then asks the chip for a reply and hands
 * that reply to the view through FakeWire and a WM_SPI_DATA message. One process-wide State,
 * cleared by Reset, holds fault sets keyed by attempt index: failed sends, and dropped, cut or
 * corrupted replies. Faults must be set before the attempt they name. With hold on, replies queue
 * until DeliverHeld.
 */
#include "ChipHost.h"

#include "FakeWire.h"
#include "WindowMessage.h"

#include <deque>
#include <map>
#include <set>

namespace {
struct State
{
    MicrocodeChip* chip = nullptr;
    // QPointer turns null once the view is destroyed, so the delivery lambda then skips it.
    QPointer<QObject> view;
    // Index of the next Send call. Failed sends count too, and every fault set is keyed on it.
    int attempts = 0;
    std::vector<ChipHost::Frame> frames;
    std::set<int> failSends;
    std::set<int> dropReplies;
    std::set<int> cutReplies;
    std::map<int, std::uint32_t> corrupt;
    std::function<void(int)> onFrame;
    bool hold = false;
    struct Held
    {
        ChipHost::Frame reply; // value and length
        std::uint64_t number;  // of the word it answers
        bool intact;
    };
    std::deque<Held> held;
};

State& state()
{
    static State s;
    return s;
}
} // namespace

namespace {
// The reply to word `number` (0: the oldest not answered yet) as the host hands it on: its
// 144-entry bit array; `intact` false: it came cut short.
void deliverReplyTo(std::uint64_t number, QObject* view, std::uint32_t value, int bits, bool intact = true)
{
    // Bits past the reply's length and past 32 stay zero in the 144-entry array.
    BitVector reply(144, 0);
    for (int i = 0; i < bits && i < 32; ++i)
        reply[std::size_t(i)] = (value >> i) & 1u;
    const auto deliver = [&] {
        if (view)
            SendMessageData(view, WM_SPI_DATA, WPARAM(bits), reply.data(), reply.size());
    };
    // A nonzero number answers that word through ReplyTo; 0 answers the oldest unanswered word
    // through Reply.
    if (number)
        FakeWire::ReplyTo(number, reply.data(), std::size_t(bits), deliver, intact);
    else
        FakeWire::Reply(reply.data(), std::size_t(bits), deliver);
}
} // namespace

void deliverReply(QObject* view, std::uint32_t value, int bits)
{
    deliverReplyTo(0, view, value, bits);
}

void deliverStatusPacket(QObject* view, std::uint8_t command, std::uint8_t byte4, std::uint8_t byte0)
{
    std::uint8_t packet[16] = {byte0, command, 0, 0, byte4, 0};
    SendMessageData(view, WM_SPI_DATA, WPARAM(command) << 16, packet, sizeof packet);
}

void ChipHost::Reset(MicrocodeChip* chip, QObject* view)
{
    // Assigning State{} also drops the hook, the fault sets and any held replies.
    state() = State{};
    state().chip = chip;
    state().view = view;
}

void ChipHost::SetView(QObject* view)
{
    state().view = view;
}

bool ChipHost::Send(const BitVector* bits, WordCode code)
{
    State& s = state();
    const int frame = s.attempts++;
    if (s.onFrame)
        s.onFrame(frame);
    if (!bits || s.failSends.count(frame)) {
        FakeWire::Send(false);
        return false;
    }
    const std::uint64_t number = FakeWire::Send();
    std::uint32_t word = 0;
    // Only the first min(size, 32, code) entries count; for example, code 8 reads bits 0..7.
    for (std::size_t i = 0; i < bits->size() && i < 32 && i < code; ++i)
        if ((*bits)[i])
            word |= 1u << i;
    s.frames.push_back({word, int(code)});
    // With no chip the word is echoed back as its own reply.
    std::uint32_t reply = s.chip ? s.chip->Transfer(word, int(code)) : word;
    if (s.dropReplies.count(frame)) {
        // The wire loses the word, yet Send still reports success.
        FakeWire::Lose(number);
        return true;
    }
    if (const auto it = s.corrupt.find(frame); it != s.corrupt.end())
        reply = it->second;
    const bool intact = !s.cutReplies.count(frame);
    // A cut reply keeps only its top 8 bits. For code 32 the mask is 0xFF<<24, which keeps bits
    // 24..31. Outside 8..32 the value is kept, but the reply is still marked not intact.
    if (!intact && code >= 8 && code <= 32)
        reply &= 0xFFu << (code - 8);
    if (s.hold)
        s.held.push_back({{reply, int(code)}, number, intact});
    else
        deliverReplyTo(number, s.view, reply, int(code), intact);
    return true;
}

void ChipHost::SetHoldReplies(bool hold)
{
    state().hold = hold;
}

void ChipHost::DeliverHeld()
{
    State& s = state();
    while (!s.held.empty()) {
        const State::Held r = s.held.front();
        s.held.pop_front();
        deliverReplyTo(r.number, s.view, r.reply.value, r.reply.bits, r.intact);
    }
}

int ChipHost::HeldReplies()
{
    return int(state().held.size());
}

void ChipHost::FailSend(int frame)
{
    state().failSends.insert(frame);
}

void ChipHost::DropReply(int frame)
{
    state().dropReplies.insert(frame);
}

void ChipHost::CutReply(int frame)
{
    state().cutReplies.insert(frame);
}

void ChipHost::CorruptReply(int frame, std::uint32_t value)
{
    state().corrupt[frame] = value;
}

void ChipHost::SetOnFrame(std::function<void(int)> hook)
{
    state().onFrame = std::move(hook);
}

std::vector<ChipHost::Frame> ChipHost::Frames()
{
    return state().frames;
}

int ChipHost::Attempts()
{
    return state().attempts;
}

std::vector<ChipHost::Frame> chipFrames(const MicrocodeChip& chip)
{
    std::vector<ChipHost::Frame> frames;
    for (const auto& f : chip.Log())
        frames.push_back({f.word, f.bits});
    return frames;
}
