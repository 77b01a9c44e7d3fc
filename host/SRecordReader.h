#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// Reads the dongle's firmware images: S1 records of a Motorola S-record file into a 64 KiB
// image with a map of the 64-byte blocks that hold data. No widgets: the caller shows the
// message it is handed.
class SRecordReader
{
public:
    static constexpr int kImageSize = 0x10000;
    static constexpr int kBlockSize = 64;
    static constexpr int kBlockCount = kImageSize / kBlockSize;
    static constexpr int kMaxLineLength = 99;

    // Hexadecimal digits (either case) to a value; empty text gives 0. Any other character
    // clears *ok and gives 0.
    static std::uint32_t HexToInt(QStringView text, bool* ok = nullptr);

    // Reads `path`. The image is filled with 0xFF and the block map with 0 first; each data
    // byte of an S1 record is stored at its address and marks its block with 0xFF. Other
    // record types are ignored and checksums are not verified. Returns 0 when read; otherwise
    // non-zero, `image` and `blockMap` are left as they were and *messages holds what to tell
    // the user, in order.
    static int ReadSRecordFile(std::vector<std::uint8_t>& image, std::vector<std::uint8_t>& blockMap,
                               const QString& path, QStringList* messages);
};
