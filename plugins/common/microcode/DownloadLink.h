#pragma once

#include <QString>
#include <cstdint>

namespace microcode {

// What the download needs of the view that runs it: the wire, the accounting of the replies
// and the status list.
class DownloadLink
{
public:
    virtual ~DownloadLink() = default;

    // One frame of 16 or 32 bits; true when the host sent it.
    virtual bool Send(std::uint32_t value, int bits) = 0;
    // Replies that differed from the chip's reply pattern since the view was made. Only grows.
    virtual std::uint64_t WrongReplies() const = 0;
    // Frames whose reply never came since the view was made. Only grows.
    virtual std::uint64_t MissingReplies() const = 0;
    // Waits, within a bound, until every reply still owed has come; those still missing then
    // count as errors.
    virtual void SettleReplies() = 0;
    virtual void AddStatusLine(const QString& text) = 0;
    // The program is closing: the download sends nothing more and waits for nothing more.
    virtual bool Stopped() const = 0;
};

} // namespace microcode
