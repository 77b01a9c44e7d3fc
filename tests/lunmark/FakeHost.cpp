/*
 * Stands in for the host's send-word callback. Every frame a plug-in sends goes into one
 * process-wide list, guarded by one mutex, together with the answer Send gives and two optional
 * hooks. Send reads the answer under the lock and gets the frame's wire number from FakeWire
 * without the lock. It then records the frame and copies the hooks under the lock again, and calls
 * them only after releasing it, so a hook may call back into FakeHost or send again. Reset returns
 * everything to its start: no frames, answer true, no hooks.
 */
#include "FakeHost.h"

#include "FakeWire.h"

namespace {
std::mutex g_mutex;
std::vector<FakeHost::Sent> g_sent;
bool g_result = true;
std::function<void(std::uint32_t)> g_onWord;
std::function<void(const FakeHost::Sent&)> g_onFrame;
} // namespace

bool FakeHost::Send(const BitVector* bits, WordCode code)
{
    std::function<void(std::uint32_t)> hook;
    std::function<void(const Sent&)> frameHook;
    bool result;
    {
        std::lock_guard lock(g_mutex);
        result = g_result;
    }
    // Numbered as the transport numbers the words it writes; a failed write, or a code that
    // only sets the outputs, gets no number.
    const Sent sent{bits ? *bits : BitVector{}, code, FakeWire::Send(result && code <= 240)};
    {
        std::lock_guard lock(g_mutex);
        g_sent.push_back(sent);
        hook = g_onWord;
        frameHook = g_onFrame;
    }
    // The word hook only sees code-32 frames that carried bits and were accepted; a refused frame
    // is still recorded.
    if (hook && bits && code == 32 && result)
        hook(WordOf(*bits));
    if (frameHook && result)
        frameHook(sent);
    return result;
}

void FakeHost::Reset()
{
    std::lock_guard lock(g_mutex);
    g_sent.clear();
    g_result = true;
    g_onWord = nullptr;
    g_onFrame = nullptr;
}

std::vector<FakeHost::Sent> FakeHost::SentFrames()
{
    std::lock_guard lock(g_mutex);
    return g_sent;
}

std::vector<std::uint32_t> FakeHost::Words()
{
    std::vector<std::uint32_t> words;
    for (const Sent& s : SentFrames())
        if (s.code == 32)
            words.push_back(WordOf(s.bits));
    return words;
}

std::vector<WordCode> FakeHost::Codes()
{
    std::vector<WordCode> codes;
    for (const Sent& s : SentFrames())
        codes.push_back(s.code);
    return codes;
}

// Element i sets bit i, and elements past the 32nd are ignored: {1, 0, 1} gives 0x5, and
// WordOf(BitsOf(w)) gives back w.
std::uint32_t FakeHost::WordOf(const BitVector& bits)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < bits.size() && i < 32; ++i)
        if (bits[i])
            word |= 1u << i;
    return word;
}

BitVector FakeHost::BitsOf(std::uint32_t word)
{
    BitVector bits(32);
    for (int i = 0; i < 32; ++i)
        bits[i] = (word >> i) & 1u;
    return bits;
}

void FakeHost::SetResult(bool ok)
{
    std::lock_guard lock(g_mutex);
    g_result = ok;
}

void FakeHost::SetOnWord(std::function<void(std::uint32_t)> hook)
{
    std::lock_guard lock(g_mutex);
    g_onWord = std::move(hook);
}

void FakeHost::SetOnFrame(std::function<void(const Sent&)> hook)
{
    std::lock_guard lock(g_mutex);
    g_onFrame = std::move(hook);
}

void DeliverReply(QObject* view, std::uint32_t word)
{
    // The host hands on its 144-byte bit array.
    BitVector bits(144, 0);
    for (int i = 0; i < 32; ++i)
        bits[i] = (word >> i) & 1u;
    FakeWire::Deliver(view, 32, bits.data(), bits.size());
}

void DeliverCountZero(QObject* view)
{
    const std::uint8_t record[5] = {1, 5, 4, 7, 0};
    SendMessageData(view, WM_SPI_DATA, 0, record, sizeof record);
}
