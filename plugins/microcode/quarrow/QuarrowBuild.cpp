#include "QuarrowBuild.h"

#include "CQuarrowChanConfig.h"
#include "CQuarrowDataRam.h"
#include "CQuarrowDiagConfig.h"
#include "CQuarrowIoConfig.h"
#include "CQuarrowMainConfig.h"
#include "CQuarrowMicroCode.h"

namespace quarrow {

const microcode::MicrocodeBuild& Build()
{
    static const microcode::MicrocodeBuild build = [] {
        using L = templatea::GroupEntry::Listed;
        microcode::MicrocodeBuild b;
        b.deviceName = QStringLiteral("Quarrow");
        b.groups = {
            {"Channel Config", &CQuarrowChanConfig::staticMetaObject, L::Always},
            {"Main Config", &CQuarrowMainConfig::staticMetaObject, L::Always},
            {"IO Config", &CQuarrowIoConfig::staticMetaObject, L::Always},
            {"Diagnosis Config", &CQuarrowDiagConfig::staticMetaObject, L::Always},
            {"Micro Code", &CQuarrowMicroCode::staticMetaObject, L::Always},
            {"Data Ram", &CQuarrowDataRam::staticMetaObject, L::Always},
        };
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
        return b;
    }();
    return build;
}

} // namespace quarrow
