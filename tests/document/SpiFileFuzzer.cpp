// libFuzzer entry for the ".spi" reader: build with clang (see CMakeLists.txt) and run e.g.
//   spi_file_fuzzer -max_total_time=60 tests/document/fuzz-corpus
#include "SpiFileFuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string problem =
        checkSpiFileInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
