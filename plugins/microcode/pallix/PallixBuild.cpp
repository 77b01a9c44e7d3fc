/*
 * Describes the Pallix device once: the lambda fills a MicrocodeBuild on the first call to Build,
 * and the static returns the same object afterwards. Unlike the other two builds it has three
 * channels and three data RAM files of 192 words, and it sets no variant. Its ranges equal the row
 * counts of PallixTables: 20 channel, 73 I/O and 64 diag rows, with the I/O range the same with or
 * without a variant.
 */
#include "PallixBuild.h"

#include "CPallixChanConfig.h"
#include "CPallixDataRam.h"
#include "CPallixDiagConfig.h"
#include "CPallixIoConfig.h"
#include "CPallixMainConfig.h"
#include "CPallixMicroCode.h"
#include "PallixTables.h"

namespace pallix {

const microcode::MicrocodeBuild& Build()
{
    static const microcode::MicrocodeBuild build = [] {
        microcode::MicrocodeBuild b;
        b.deviceName = QStringLiteral("Pallix");
        b.groups = microcode::Groups<CPallixChanConfig, CPallixMainConfig, CPallixIoConfig, CPallixDiagConfig, CPallixMicroCode,
                                     CPallixDataRam>("Data RAM");
        b.testMarker = QStringLiteral("C:\\PallixTM.txt");
        b.defaultListName = QStringLiteral("\\PallixDownload.txt");
        b.channels = 3;
        b.pageSelectFrame = 0x7FE10100;
        b.spiConfigFrame = 0x3521001F;
        b.dataRamWords = 192;
        b.mainFile = {0x1A0, 32};
        b.channelFile = {0x100, 20};
        b.ioFile = {0x154, 73};
        b.ioVariantFile = {0x154, 73};
        b.diagFile = {0x1C0, 64};
        b.dataRamFiles = 3;
        b.dataRamReadSelectsPage = false;
        b.microCodeForm = pallix::MicroCodeForm();
        b.dataRamForm = pallix::DataRamForm();
        return b;
    }();
    return build;
}

} // namespace pallix
