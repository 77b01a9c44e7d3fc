/*
 * Turns a build's download-list fields into the ordered items to download, and each item into wire
 * frames. rolesOf lays the list's lines out as consecutive blocks (code RAMs, data RAM files,
 * main, channel registers, IO, diagnosis), and both FieldCount and Items read that same layout, so
 * the list and the plan stay in step. For each item a caller sends Prologue, then Body with the
 * item's image. EnableFlash is a separate frame list covering every channel.
 */
#include "DownloadPlan.h"

#include "MicrocodeFrames.h"

namespace microcode {

namespace {
constexpr int kChannelStride = MicrocodeFrames::kChannelStride;
constexpr int kCodeWidthRegister = MicrocodeFrames::kCodeWidthRegister;
// Channel 1's flash enable register; channel n's lies kChannelStride * n above it, as EnableFlash
// computes.
constexpr int kFlashEnableRegister = 0x100;
constexpr std::uint16_t kFlashEnable = 0x0018;

// Index of each role's first line in the download list; count is the total number of lines.
struct Roles
{
    int codeRam;  // first code RAM field
    int dataRam;  // first data RAM field
    int main;
    int channel;  // channel 1's register file
    int io;
    int diagnosis;
    int count;
};

Roles rolesOf(const MicrocodeBuild& build)
{
    Roles r{};
    r.codeRam = 0;
    r.dataRam = r.codeRam + build.channels;
    r.main = r.dataRam + build.dataRamFiles;
    r.channel = r.main + 1;
    r.io = r.channel + build.channels;
    r.diagnosis = r.io + 1;
    r.count = r.diagnosis + 1;
    return r;
}

DownloadItem registerItem(const QString& name, const QString& path, const RegisterFile& file)
{
    DownloadItem item;
    item.kind = DownloadItem::Kind::RegisterFile;
    item.name = name;
    item.files = {path};
    item.maxLines = file.maxLines;
    item.firstRegister = file.first;
    return item;
}
} // namespace

int DownloadPlan::FieldCount(const MicrocodeBuild& build)
{
    return rolesOf(build).count;
}

std::vector<DownloadItem> DownloadPlan::Items(const MicrocodeBuild& build, const QStringList& paths,
                                              const std::vector<bool>& checked, bool variant)
{
    const Roles r = rolesOf(build);
    // A field past the end of `checked` counts as unchecked. paths.value gives an empty string for
    // a missing path, and LoadImageFile later reports that as no file given.
    const auto isChecked = [&](int field) { return field < int(checked.size()) && checked[std::size_t(field)]; };
    const auto path = [&](int field) { return paths.value(field); };
    std::vector<DownloadItem> items;

    for (int n = 0; n < build.channels; ++n) {
        if (!isChecked(r.codeRam + n))
            continue;
        DownloadItem item;
        item.kind = DownloadItem::Kind::CodeRam;
        item.name = QStringLiteral("Code Ram %1").arg(n + 1);
        item.files = {path(r.codeRam + n)};
        item.maxLines = kCodeRamLines;
        // One selection bit per code RAM, counting channels from 0: code RAM 3 (n = 2) gets
        // 0x0004.
        item.selection = std::uint16_t(1u << n);
        // Write command for this channel's code width register, count 1; Body puts it in the upper
        // half of a 32-bit frame.
        item.codeWidthCommand = MicrocodeFrames::Command(false, kCodeWidthRegister + kChannelStride * n, 1);
        items.push_back(item);
    }
    // Only the first data RAM file's check box decides, and all of its files are joined into this
    // one item.
    if (isChecked(r.dataRam)) {
        DownloadItem item;
        item.kind = DownloadItem::Kind::DataRam;
        item.name = QStringLiteral("Data Ram");
        for (int f = 0; f < build.dataRamFiles; ++f)
            item.files << path(r.dataRam + f);
        item.maxLines = build.dataRamWords;
        item.selection = build.DataRamSelection();
        items.push_back(item);
    }
    if (isChecked(r.main))
        items.push_back(registerItem(QStringLiteral("Main Config Register"), path(r.main), build.mainFile));
    for (int n = 0; n < build.channels; ++n) {
        if (!isChecked(r.channel + n))
            continue;
        RegisterFile file = build.channelFile;
        // Each channel's register file starts kChannelStride registers after the previous
        // channel's.
        file.first += kChannelStride * n;
        items.push_back(registerItem(QStringLiteral("CH%1 Config Register").arg(n + 1), path(r.channel + n), file));
    }
    if (isChecked(r.io)) {
        // The variant IO file is taken only when the caller reports the variant and the build has
        // a marker at all.
        const RegisterFile& file = variant && !build.variantMarker.isEmpty() ? build.ioVariantFile : build.ioFile;
        items.push_back(registerItem(QStringLiteral("IO Config Register"), path(r.io), file));
    }
    if (isChecked(r.diagnosis))
        items.push_back(registerItem(QStringLiteral("Diagnosis Config Register"), path(r.diagnosis), build.diagFile));
    return items;
}

std::vector<Frame> DownloadPlan::Prologue(const MicrocodeBuild& build)
{
    return {{build.pageSelectFrame, 32}, {build.spiConfigFrame, 32}};
}

std::vector<Frame> DownloadPlan::Body(const DownloadItem& item, const std::vector<std::uint16_t>& words)
{
    std::vector<Frame> frames;
    if (item.kind == DownloadItem::Kind::RegisterFile) {
        // Example: 70 words give bursts of 31, 31 and 8, whose commands start at firstRegister,
        // firstRegister + 31 and firstRegister + 62.
        for (std::size_t done = 0; done < words.size();) {
            const std::size_t n = std::min<std::size_t>(words.size() - done, kBurstWords);
            frames.push_back({MicrocodeFrames::Command(false, item.firstRegister + int(done), int(n)), 16});
            for (std::size_t i = 0; i < n; ++i)
                frames.push_back({words[done + i], 16});
            done += n;
        }
        return frames;
    }
    if (item.kind == DownloadItem::Kind::CodeRam)
        frames.push_back({std::uint32_t(item.codeWidthCommand) << 16 | std::uint32_t(words.size() & 0xFFFF), 32});
    frames.push_back({MicrocodeFrames::SelectionCommand(), 16});
    frames.push_back({item.selection, 16});
    frames.push_back({MicrocodeFrames::Command(false, 0, 0), 16});
    // The RAM words follow the open stream with no further command words, so unlike a register
    // file they are not cut into 31-word bursts.
    for (std::uint16_t w : words)
        frames.push_back({w, 16});
    return frames;
}

std::vector<Frame> DownloadPlan::EnableFlash(const MicrocodeBuild& build)
{
    std::vector<Frame> frames;
    // One 32-bit write frame per channel, in channel order.
    for (int n = 0; n < build.channels; ++n)
        frames.push_back({MicrocodeFrames::WriteFrame(kFlashEnableRegister + kChannelStride * n, kFlashEnable), 32});
    return frames;
}

} // namespace microcode
