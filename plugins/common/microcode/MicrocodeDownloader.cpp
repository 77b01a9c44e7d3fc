/*
 * Runs Download All over a DownloadLink. Run loads each item's image with LoadImageFile and hands
 * it to DownloadImage, which sends the plan's prologue and body frames through SendAll and judges
 * the item by the link's reply counters. The counters are read before and after each item, so only
 * that item's wrong or missing replies count against it. DownloadResult's flags gather every
 * failure, and Run picks one final text from them in a fixed priority.
 */
#include "MicrocodeDownloader.h"

#include "ImageFile.h"

namespace microcode {

const QString MicrocodeDownloader::kComplete = QStringLiteral("Download Complete");
const QString MicrocodeDownloader::kSpiWriteError = QStringLiteral("Download Failed due to a SPI write error.");
const QString MicrocodeDownloader::kRepliesMissing =
    QStringLiteral("Download Failed: the dongle did not answer every frame.  See Download Status for details.");
const QString MicrocodeDownloader::kStopped = QStringLiteral("Download Stopped: Tambor was closed.");
const QString MicrocodeDownloader::kReadFailure =
    QStringLiteral("Download Failed.  Tambor was unable to read one or more of the code or register files.  See "
                   "Download Status for details.");

MicrocodeDownloader::MicrocodeDownloader(const MicrocodeBuild& build, DownloadLink& link) : m_build(build), m_link(link)
{
}

bool MicrocodeDownloader::LoadImageFile(const DownloadItem& item, std::vector<std::uint16_t>* words)
{
    // Cleared first, so a reused vector never carries an earlier item's words.
    words->clear();
    // One more word than allowed, so DownloadImage can tell that an image is too large: a
    // 1023-line code RAM reads at most 1024 words.
    const std::size_t limit = std::size_t(item.maxLines) + 1;
    for (qsizetype f = 0; f < item.files.size(); ++f) {
        const QString& path = item.files[f];
        if (ImageFile::NamesNoFile(path)) {
            m_link.AddStatusLine(ImageFile::NoFileText(item.name, int(f) + 1, int(item.files.size())));
            return false;
        }
        // All of an item's files share one limit. With a limit of 1024 and 1000 words already
        // read, the next file gets room for 24. Once the limit is reached, room is 0: a later file
        // is still opened, but none of its lines are parsed.
        const std::size_t room = words->size() < limit ? limit - words->size() : 0;
        const ImageFile::Result read = ImageFile::Read(path, room, words);
        if (read.status == ImageFile::Status::Unopenable) {
            m_link.AddStatusLine(ImageFile::UnableToOpenText(path));
            return false;
        }
        if (read.status == ImageFile::Status::Invalid) {
            m_link.AddStatusLine(ImageFile::InvalidDataText(path, read.line));
            return false;
        }
    }
    return true;
}

DownloadResult MicrocodeDownloader::Run(const std::vector<DownloadItem>& items)
{
    DownloadResult result;
    bool ok = true;
    // Items skipped after a failure are told as that failure was.
    bool* skipped = &result.spiError;
    for (const DownloadItem& item : items) {
        if (result.stopped)
            break;
        // The item's own copy: nothing the view does meanwhile can touch it.
        std::vector<std::uint16_t> words;
        // Images are loaded even after a failure, so unreadable files of later items are still
        // reported.
        if (!LoadImageFile(item, &words)) {
            result.readFailed = true;
            continue;
        }
        if (!ok) {
            *skipped = true;
            continue;
        }
        const bool missingBefore = result.repliesMissing;
        ok = item.kind == DownloadItem::Kind::RegisterFile ? DownloadRegisterFile(item, words, &result)
                                                           : DownloadRamImage(item, words, &result);
        // A failure counts skipped items as missing replies only when it newly set repliesMissing.
        // Any other failure, a too-large image included, counts them as SPI errors.
        if (!ok)
            skipped = result.repliesMissing && !missingBefore ? &result.repliesMissing : &result.spiError;
    }
    // Priority is stopped, then read failure, then SPI error, then missing replies. A stopped
    // download that also had unreadable files therefore reads as stopped.
    if (result.stopped)
        result.finalText = kStopped;
    else if (result.readFailed)
        result.finalText = kReadFailure;
    else if (result.spiError)
        result.finalText = kSpiWriteError;
    else if (result.repliesMissing)
        result.finalText = kRepliesMissing;
    else
        result.finalText = kComplete;
    return result;
}

bool MicrocodeDownloader::SendAll(const std::vector<Frame>& frames, int* sent)
{
    for (const Frame& f : frames) {
        // Stopped is checked before each frame, so once the program starts closing, nothing goes
        // out but a frame already on its way.
        if (m_link.Stopped() || !m_link.Send(f.value, f.bits))
            return false;
        ++*sent;
    }
    return true;
}

bool MicrocodeDownloader::DownloadRamImage(const DownloadItem& item, const std::vector<std::uint16_t>& words,
                                           DownloadResult* result)
{
    return DownloadImage(item, words, result);
}

bool MicrocodeDownloader::DownloadRegisterFile(const DownloadItem& item, const std::vector<std::uint16_t>& words,
                                               DownloadResult* result)
{
    return DownloadImage(item, words, result);
}

bool MicrocodeDownloader::DownloadImage(const DownloadItem& item, const std::vector<std::uint16_t>& words,
                                        DownloadResult* result)
{
    // The link's counts only grow, so the differences from these baselines are this item's.
    const std::uint64_t wrongBefore = m_link.WrongReplies();
    const std::uint64_t missingBefore = m_link.MissingReplies();
    int sent = 0;
    const auto stopped = [&] {
        if (!m_link.Stopped())
            return false;
        // Neither done nor failed: what the chip got is not known, and nothing more is sent.
        result->stopped = true;
        m_link.AddStatusLine(item.name + QStringLiteral(" download stopped"));
        return true;
    };
    if (!SendAll(DownloadPlan::Prologue(m_build), &sent)) {
        if (stopped())
            return false;
        // The host has told of the failed send; the item simply ends.
        m_link.SettleReplies();
        result->spiError = true;
        return false;
    }
    // The size check comes after the prologue, so an oversized item still gets the page select and
    // SPI configuration. It counts as a read failure, not an SPI error.
    if (words.size() > std::size_t(item.maxLines)) {
        m_link.AddStatusLine(QStringLiteral("The file for %1 is too large and will not be downloaded.").arg(item.name));
        m_link.SettleReplies();
        result->readFailed = true;
        return false;
    }
    const bool allSent = SendAll(DownloadPlan::Body(item, words), &sent);
    // Settled before judging, so replies still on their way are counted now rather than charged to
    // a later item.
    m_link.SettleReplies();
    if (stopped())
        return false;
    if (!allSent) {
        result->spiError = true;
        return false;
    }
    // A wrong reply comes first: the item reports an SPI error even when some replies are also
    // missing.
    if (m_link.WrongReplies() != wrongBefore) {
        result->spiError = true;
        m_link.AddStatusLine(item.name + QStringLiteral(" download error"));
        return false;
    }
    if (const std::uint64_t missing = m_link.MissingReplies() - missingBefore; missing != 0) {
        // The dongle did not answer them all: nothing says the chip did not take the words, but
        // nothing says it did.
        result->repliesMissing = true;
        // `sent` includes the prologue frames. Example: 3 missing out of 40 frames sent reads "3
        // of its 40 replies did not come".
        m_link.AddStatusLine(QStringLiteral("%1 download error: %2 of its %3 replies did not come")
                                 .arg(item.name)
                                 .arg(missing)
                                 .arg(sent));
        return false;
    }
    m_link.AddStatusLine(item.name + QStringLiteral(" download complete"));
    return true;
}

} // namespace microcode
