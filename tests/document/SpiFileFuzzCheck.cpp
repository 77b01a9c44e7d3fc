#include "SpiFileFuzzCheck.h"

#include "SpiConfigFile.h"

namespace {
// The texts written bare (device and pin enables) are kept as read, and a bare text may look
// like a quoted one to the reader; everything else must survive a write and a read.
SpiDocumentContent comparable(SpiDocumentContent c)
{
    c.deviceEnables = {};
    for (PinRecord& pin : c.pins)
        pin.enable.clear();
    // The bits follow the word length of the file; the names must not change.
    for (auto& entry : c.quickCommands)
        entry.second.clear();
    return c;
}
} // namespace

std::string checkSpiFileInput(const QByteArray& bytes)
{
    const SpiSettings start{};
    const SpiConfigFile::ReadResult first = SpiConfigFile::read(bytes, start);
    if (first.error != SpiConfigFile::Error::None)
        return {}; // refused as a whole: nothing to carry over
    const QByteArray written =
        SpiConfigFile::write(first.content, first.settings, first.wordLength, first.content.listToSend);
    const SpiConfigFile::ReadResult second = SpiConfigFile::read(written, start);
    if (second.error != SpiConfigFile::Error::None)
        return "a written file was refused";
    if (second.invalidQuickCommands != 0)
        return "a written quick command was refused";
    if (!(comparable(second.content) == comparable(first.content)))
        return "content changed through a write and a read";
    SpiSettings expected = first.settings;
    expected.wordLength = first.wordLength == 0 ? 8 : std::uint32_t(first.wordLength);
    if (!(second.settings == expected))
        return "settings changed through a write and a read";
    if (first.settings.spiType > 6 || first.settings.clockCode > 6 || first.settings.lsbFirst > 1 ||
        first.settings.csPolarity > 1 || first.settings.diPolarity > 1 || first.settings.doPolarity > 1)
        return "a setting out of range";
    return {};
}
