#pragma once

#include "MicrocodeBuild.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace microcode {

// One frame on the wire: a 16-bit word or a 32-bit single-register frame.
struct Frame
{
    std::uint32_t value = 0;
    int bits = 16;
    bool operator==(const Frame&) const = default;
};

// One thing Download All writes: a code RAM, the data RAM or a register file.
struct DownloadItem
{
    enum class Kind { CodeRam, DataRam, RegisterFile };
    Kind kind = Kind::RegisterFile;
    QString name;        // as the status lines name it
    QStringList files;   // joined in this order into one image
    int maxLines = 0;
    std::uint16_t selection = 0;        // RAMs: the selection register's page
    std::uint16_t codeWidthCommand = 0; // code RAMs: write command of the channel's code width
    int firstRegister = 0;              // register files
};

// What a build downloads and how: the roles of the download list's lines, the checked items
// in their order, and the frames of each item.
class DownloadPlan
{
public:
    static constexpr int kCodeRamLines = 1023;
    // Most words of a burst after its command word.
    static constexpr int kBurstWords = 31;

    // Lines of the build's download list (one per file-name field).
    static int FieldCount(const MicrocodeBuild& build);

    // The checked items in download order, from the fields' paths and check boxes in list
    // order. The data RAM goes by the check box of its first file. `variant`: the build's
    // variant marker exists (a larger IO register file).
    static std::vector<DownloadItem> Items(const MicrocodeBuild& build, const QStringList& paths,
                                           const std::vector<bool>& checked, bool variant);

    // Page select and SPI configuration: sent before every item, also one that is too large.
    static std::vector<Frame> Prologue(const MicrocodeBuild& build);
    // The rest of an item with its image. A RAM: the code width (code RAMs), the selection
    // register as a one-word burst, an open write stream from address 0 and the words. A
    // register file: bursts of at most 31 words, each after its command word; an empty file
    // sends none (a command with count 0 would open a stream).
    static std::vector<Frame> Body(const DownloadItem& item, const std::vector<std::uint16_t>& words);
    // Flash enabled on every channel: 0x0018 into each channel's "flash enable" register.
    static std::vector<Frame> EnableFlash(const MicrocodeBuild& build);
};

} // namespace microcode
