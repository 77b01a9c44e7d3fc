/*
 * Describes the Istrel device once: the lambda fills a MicrocodeBuild on the first call to Build,
 * and the static keeps it so every call returns a reference to the same object. It names its six
 * group view classes, marker files, frames and register ranges as start and length. Channels,
 * frames, data RAM size and the main, channel and diag ranges equal Quarrow's; the I/O range is 44
 * words, or 46 with the two variant rows IstrelTables appends.
 */
#include "IstrelBuild.h"

#include "CIstrelChanConfig.h"
#include "CIstrelDataRam.h"
#include "CIstrelDiagConfig.h"
#include "CIstrelIoConfig.h"
#include "CIstrelMainConfig.h"
#include "CIstrelMicroCode.h"
#include "IstrelTables.h"

namespace istrel {

const microcode::MicrocodeBuild& Build()
{
    static const microcode::MicrocodeBuild build = [] {
        microcode::MicrocodeBuild b;
        b.deviceName = QStringLiteral("Istrel");
        b.groups = microcode::Groups<CIstrelChanConfig, CIstrelMainConfig, CIstrelIoConfig, CIstrelDiagConfig, CIstrelMicroCode,
                                     CIstrelDataRam>("Data Ram");
        b.variantName = QStringLiteral("Corvane");
        b.variantMarker = QStringLiteral("C:\\Corvane.txt");
        b.testMarker = QStringLiteral("C:\\IstrelTM.txt");
        b.defaultListName = QStringLiteral("\\IstrelDownload.txt");
        b.channels = 2;
        b.pageSelectFrame = 0x7FE10004;
        b.spiConfigFrame = 0x3901001F;
        b.dataRamWords = 128;
        b.mainFile = {0x1C0, 31};
        b.channelFile = {0x100, 19};
        b.ioFile = {0x180, 44};
        b.ioVariantFile = {0x180, 46};
        b.diagFile = {0x140, 44};
        b.dataRamFiles = 2;
        b.dataRamReadSelectsPage = true;
        b.microCodeForm = istrel::MicroCodeForm();
        b.dataRamForm = istrel::DataRamForm();
        return b;
    }();
    return build;
}

} // namespace istrel
