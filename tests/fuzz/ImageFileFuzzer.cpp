// libFuzzer target: the microcode image reader.
#include "FuzzInput.h"
#include "ImageFile.h"

using microcode::ImageFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Small, so that the limit is reached too.
    constexpr std::size_t kLimit = 64;
    const std::vector<std::uint16_t> before = {0xA5A5};
    const QByteArray file = fuzz::placedInput(data, size);
    std::vector<std::uint16_t> words = before;
    const ImageFile::Result result = ImageFile::Read(fuzz::inputFile(file), kLimit, &words);
    switch (result.status) {
    case ImageFile::Status::Unopenable:
        fuzz::broken("an existing file could not be opened");
    case ImageFile::Status::Invalid:
        if (words != before)
            fuzz::broken("a refused image changed the words");
        if (result.line < 1)
            fuzz::broken("a refused image names no line");
        break;
    case ImageFile::Status::Ok:
        if (words.size() > before.size() + kLimit)
            fuzz::broken("more words than the limit");
        break;
    }
    // The words are those of the file's lines as a whole-file split reads them: up to the first
    // short line or the limit, or the refusal of the first line that is no word.
    const std::optional<QStringList> lines = fuzz::readerLines(file);
    if (!lines)
        return 0;
    std::vector<std::uint16_t> expected = before;
    for (qsizetype i = 0; i < lines->size() && expected.size() < before.size() + kLimit; ++i) {
        if (ImageFile::EndsImage(lines->at(i)))
            break;
        const std::optional<std::uint16_t> word = ImageFile::ParseWord(lines->at(i));
        if (!word) {
            if (result.status != ImageFile::Status::Invalid || result.line != i + 1)
                fuzz::broken("a line that is no word was not refused by its number");
            return 0;
        }
        expected.push_back(*word);
    }
    if (result.status != ImageFile::Status::Ok || words != expected)
        fuzz::broken("the words are not those of the file's lines");
    return 0;
}
