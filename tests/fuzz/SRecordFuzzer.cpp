// libFuzzer target: the S-record reader of the dongle's firmware images.
#include "FuzzInput.h"
#include "SRecordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> image(SRecordReader::kImageSize, 0x5A);
    std::vector<std::uint8_t> blocks(SRecordReader::kBlockCount, 0x5A);
    QStringList messages;
    const int result = SRecordReader::ReadSRecordFile(image, blocks, fuzz::inputFile(data, size), &messages);
    if (image.size() != std::size_t(SRecordReader::kImageSize) || blocks.size() != std::size_t(SRecordReader::kBlockCount))
        fuzz::broken("image or block map resized");
    if (result != 0) {
        // Refused: nothing half loaded, and the user is told why.
        if (messages.isEmpty())
            fuzz::broken("refused without a message");
        for (std::uint8_t b : image)
            if (b != 0x5A)
                fuzz::broken("a refused file changed the image");
        return 0;
    }
    // Read: bytes outside the marked blocks are erased flash.
    for (int block = 0; block < SRecordReader::kBlockCount; ++block) {
        if (blocks[std::size_t(block)] != 0 && blocks[std::size_t(block)] != 0xFF)
            fuzz::broken("block map holds something other than 0 or 0xFF");
        if (blocks[std::size_t(block)] == 0)
            for (int i = 0; i < SRecordReader::kBlockSize; ++i)
                if (image[std::size_t(block * SRecordReader::kBlockSize + i)] != 0xFF)
                    fuzz::broken("data outside the marked blocks");
    }
    return 0;
}
