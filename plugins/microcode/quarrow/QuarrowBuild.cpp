/*
 * Describes the Quarrow device once: the lambda fills a MicrocodeBuild on the first call to Build,
 * and the static returns the same object afterwards. Its two channels, frames, 128-word data RAM
 * and main, channel and diag ranges match the Istrel build, which borrows Quarrow's tables. Its
 * I/O range is 53 words with or without a variant, and it sets no variant name or marker.
 */
#include "QuarrowBuild.h"

#include "CQuarrowChanConfig.h"
#include "CQuarrowDataRam.h"
#include "CQuarrowDiagConfig.h"
#include "CQuarrowIoConfig.h"
#include "CQuarrowMainConfig.h"
#include "CQuarrowMicroCode.h"
#include "QuarrowTables.h"

namespace quarrow {

const microcode::MicrocodeBuild& Build()
{
    static const microcode::MicrocodeBuild build = [] {
        microcode::MicrocodeBuild b;
        b.deviceName = QStringLiteral("Quarrow");
        b.groups = microcode::Groups<CQuarrowChanConfig, CQuarrowMainConfig, CQuarrowIoConfig, CQuarrowDiagConfig, CQuarrowMicroCode,
                                     CQuarrowDataRam>("Data Ram");
        b.testMarker = QStringLiteral("C:\\IstrelTM.txt");
        b.defaultListName = QStringLiteral("\\QuarrowDownload.txt");
        b.channels = 2;
        b.pageSelectFrame = 0x7FE10004;
        b.spiConfigFrame = 0x3901001F;
        b.dataRamWords = 128;
        b.mainFile = {0x1C0, 31};
        b.channelFile = {0x100, 19};
        b.ioFile = {0x180, 53};
        b.ioVariantFile = {0x180, 53};
        b.diagFile = {0x140, 44};
        b.dataRamFiles = 2;
        b.dataRamReadSelectsPage = true;
        b.microCodeForm = quarrow::MicroCodeForm();
        b.dataRamForm = quarrow::DataRamForm();
        return b;
    }();
    return build;
}

} // namespace quarrow
