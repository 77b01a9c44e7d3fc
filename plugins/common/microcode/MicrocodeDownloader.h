#pragma once

#include "DownloadLink.h"
#include "DownloadPlan.h"

#include <QString>
#include <vector>

namespace microcode {

// How a download ended.
struct DownloadResult
{
    bool readFailed = false; // an image could not be read, was refused or was too large
    bool spiError = false;   // a frame not sent, a reply wrong, or items skipped after such a failure
    bool repliesMissing = false; // replies that never came, or items skipped after that
    bool stopped = false;    // the program closed before the download was over
    QString finalText;

    bool Succeeded() const { return !readFailed && !spiError && !repliesMissing && !stopped; }
};

// Download All without widgets: every checked item in order, each image read from its files
// and sent, its progress told in status lines, and a final text. An item counts as downloaded
// only when every one of its frames was sent and answered with the chip's reply pattern; the
// replies still on their way are waited for (within a bound) at the end of each item, and those
// that never came are named as such, not as a write error. After an item fails, the later ones
// are skipped, except that images which cannot be read are still reported. A download that the
// program's end stops sends nothing after the frame on its way and is reported as stopped.
class MicrocodeDownloader
{
public:
    static const QString kComplete;
    static const QString kSpiWriteError;
    static const QString kReadFailure;
    static const QString kRepliesMissing;
    static const QString kStopped;

    MicrocodeDownloader(const MicrocodeBuild& build, DownloadLink& link);

    DownloadResult Run(const std::vector<DownloadItem>& items);

    // The image of an item from its files, at most one word more than the item takes. False
    // when a file cannot be opened or is refused (its status line is written).
    bool LoadImageFile(const DownloadItem& item, std::vector<std::uint16_t>* words);

    // One item with its image; true when all of it was sent and answered as it should be.
    bool DownloadRamImage(const DownloadItem& item, const std::vector<std::uint16_t>& words, DownloadResult* result);
    bool DownloadRegisterFile(const DownloadItem& item, const std::vector<std::uint16_t>& words, DownloadResult* result);

private:
    // Both kinds alike: the prologue, the size check, the frames of the plan, the replies.
    bool DownloadImage(const DownloadItem& item, const std::vector<std::uint16_t>& words, DownloadResult* result);
    // Sends the frames in order, counting them in `sent`; false at the first not sent, or when
    // the download was stopped.
    bool SendAll(const std::vector<Frame>& frames, int* sent);

    const MicrocodeBuild& m_build;
    DownloadLink& m_link;
};

} // namespace microcode
