#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace microcode {

// Which replies of a RAM read are the RAM's words, and how they are listed. A read sends a few
// frames to set the chip up and then one clock word per RAM word; the replies come back in the
// order of the frames, so after the replies owed to the set-up frames (and to any frame still
// unanswered when the read began) each reply is the next word. Only SPI replies count: status
// packets and the firmware record are not replies to any frame.
class DataRamListing
{
public:
    struct Line
    {
        int column = 0;
        QString text;
    };

    // A read of `words` words: word i goes to column firstColumn + i / perColumn as line
    // i % perColumn, after `skip` replies that answer other frames.
    void Begin(int skip, int words, int firstColumn, int perColumn);
    // One more reply to skip before the words: called before each set-up frame is sent.
    void AddSkip() { ++m_skip; }
    // That set-up frame could not be sent, so it owes no reply.
    void RemoveSkip();
    // The read is over (a failed send, the view hidden): no reply is listed any more.
    void End() { m_active = false; }
    bool Active() const { return m_active; }

    // A reply of `count` bits (count > 0): the line to list, when it is a word of the read.
    std::optional<Line> OnReply(const std::uint8_t* bits, std::size_t count);

    // "05 - 0000110000001010 0x0C0A": the line number, the reply's bits from the highest, and
    // the low 16 bits as hexadecimal.
    static QString Format(int lineNumber, const std::uint8_t* bits, std::size_t count);

private:
    bool m_active = false;
    int m_skip = 0;
    int m_words = 0;
    int m_next = 0;
    int m_firstColumn = 0;
    int m_perColumn = 1;
};

} // namespace microcode
