#pragma once

#include "DataRamListing.h"
#include "DownloadPlan.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace microcode {

// One RAM read, without widgets or timers: the frames that set the chip up, then one clock word
// per RAM word, whose reply carries the word. Each frame goes out only once the one before it
// is settled (its reply came, or it will not come), so every reply lists the word of its own
// address, and a reply that never comes, or comes cut short, marks its own address and moves no
// other word. Three replies missing in a row mean that the dongle stopped answering: the read
// gives up rather than wait for every word that is left. A reply cut short is an answer all the
// same: it breaks such a row. What the read lists, and what it tells at its end, is decided
// here.
class RamRead
{
public:
    struct SetUpFrame
    {
        Frame frame;
        // False: a failed send of this frame does not end the read.
        bool required = true;
    };
    enum class State {
        Running,
        Complete,   // every frame settled
        SendFailed, // a frame could not be sent: the read ends silently
        Unanswered, // replies missing in a row: the dongle stopped answering
        Stopped,    // the user stopped it
        Hidden,     // its view was hidden
    };
    static constexpr int kMissingInARow = 3;
    static constexpr std::uint16_t kClockWord = 0x0000;

    // A read that is over before it began.
    RamRead() = default;
    // `words` words listed as `listing` says, after the set-up frames.
    RamRead(std::vector<SetUpFrame> setUp, int words, DataRamListing listing);

    // The frame to send now; none while the reply to the frame sent last is still awaited, and
    // once the read is over.
    std::optional<Frame> Next() const;
    // Just before that frame is handed to the host: its reply is awaited from now on (it may
    // be handled while the frame is being sent).
    void Expect();
    // The frame expected last could not be sent: no reply is awaited.
    void Unsent();
    // The reply to the frame in flight came (one byte per bit): its word's line, when the frame
    // was a word's.
    std::optional<DataRamListing::Line> Answered(const std::uint8_t* bits, std::size_t count);
    // The reply to the frame in flight will not come (lost on the way, or its wait ran out):
    // its word's "no reply" line, when the frame was a word's.
    std::optional<DataRamListing::Line> Missed();
    // The reply to the frame in flight came cut short: the dongle answers, but there is no word
    // to list. Its word's "reply cut short" line, when the frame was a word's.
    std::optional<DataRamListing::Line> CutShort();
    // Ends a read that is still running (`why`: Stopped or Hidden).
    void Stop(State why);

    State GetState() const { return m_state; }
    bool Running() const { return m_state == State::Running; }
    // The reply to the frame in flight is awaited.
    bool Awaited() const { return m_awaited; }
    int Words() const { return m_words; }
    int WordsRead() const { return m_wordsRead; }
    // Frames sent, those whose reply did not come, and the words among them.
    int Frames() const { return m_frames; }
    int Missing() const { return m_missing; }
    int MissingWords() const { return m_missingWords; }

    // What the user is told once the read is over: a message (empty: none), and a last line
    // for the column the read stopped in (none: the read was not stopped).
    QString Notice() const;
    std::optional<DataRamListing::Line> EndLine() const;
    // "0x1F": a word's address as the end texts give it, with as many hex digits as the read's
    // last address needs (at least two).
    QString Address(int word) const;

private:
    // How the reply to the frame in flight settled it.
    enum class Reply { Came, CutShort, Missing };

    int FrameCount() const { return int(m_setUp.size()) + m_words; }
    // The word the read is at: the one the next frame asks for, or the first during the set-up.
    int WordAt() const { return std::max(m_next - int(m_setUp.size()), 0); }
    bool IsWordFrame() const { return m_next >= int(m_setUp.size()); }
    // The frame in flight is settled by its reply (`bits` only when it came whole): its word's
    // line, if any.
    std::optional<DataRamListing::Line> Settle(Reply reply, const std::uint8_t* bits = nullptr, std::size_t count = 0);
    // The frame in flight is settled: on to the next one, or the end.
    void Advance();
    // `pattern` with the address of word `at` (%1) and the words read (%2).
    QString EndText(const QString& pattern, int at) const;

    std::vector<SetUpFrame> m_setUp;
    int m_words = 0;
    DataRamListing m_listing;
    State m_state = State::Complete;
    int m_next = 0; // the frame in flight, or the one to be sent next
    bool m_awaited = false;
    int m_inARow = 0;      // replies missing since the last that came
    int m_silentFrom = 0;  // the word the read was at when they began to be missing
    int m_wordsRead = 0;
    int m_frames = 0;
    int m_missing = 0;
    int m_missingWords = 0;
    int m_cut = 0; // replies that came cut short, and the words among them
    int m_cutWords = 0;
};

} // namespace microcode
