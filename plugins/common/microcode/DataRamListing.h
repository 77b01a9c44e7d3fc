#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace microcode {

// Which replies of a RAM read are the RAM's words, and how they are listed. A read sends a few
// frames to set the chip up and then one clock word per RAM word. Each frame goes out only once
// the one before it has been answered or given up, so a reply always answers the frame just
// sent: a reply that never comes leaves its own word's address marked, instead of moving every
// later word to the address before its own. Only SPI replies count: status packets and the
// firmware record are not replies to any frame.
class DataRamListing
{
public:
    struct Line
    {
        int column = 0;
        QString text;
    };

    // A read of `words` words: word i goes to column firstColumn + i / perColumn as line
    // i % perColumn.
    void Begin(int words, int firstColumn, int perColumn);
    // Before a frame of the read goes out (its reply may come while it is being sent): a
    // set-up frame, whose reply is skipped, or the clock word of the next word.
    void ExpectSetUp();
    void ExpectWord();
    // That frame could not be sent: it owes nothing.
    void Unsent();
    // The wait for the frame's reply is over. When it did not come it counts as missing, and
    // a word's address gets the line that says so.
    std::optional<Line> Settle();
    // The read is over (its last frame settled, a failed send, the view hidden): no reply is
    // listed any more.
    void End() { m_active = false; }
    bool Active() const { return m_active; }

    // A reply of `count` bits (count > 0): the line to list, when it answers a word's frame.
    std::optional<Line> OnReply(const std::uint8_t* bits, std::size_t count);

    // Frames of the read that went out, those whose reply did not come, and the words among them.
    int Frames() const { return m_frames; }
    int Missing() const { return m_missing; }
    int MissingWords() const { return m_missingWords; }

    // "05 - 0000110000001010 0x0C0A": the line number, the reply's bits from the highest, and
    // the low 16 bits as hexadecimal.
    static QString Format(int lineNumber, const std::uint8_t* bits, std::size_t count);
    // "05 - no reply": an address whose word did not come.
    static QString MissingLine(int lineNumber);

private:
    enum class Owed { Nothing, SetUp, Word };
    Line LineOf(int word, const QString& text) const;

    bool m_active = false;
    int m_words = 0;
    int m_next = 0;
    int m_firstColumn = 0;
    int m_perColumn = 1;
    Owed m_owed = Owed::Nothing;
    int m_current = 0; // the word whose frame is owed
    int m_frames = 0;
    int m_missing = 0;
    int m_missingWords = 0;
};

} // namespace microcode
