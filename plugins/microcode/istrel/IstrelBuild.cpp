#include "IstrelBuild.h"

#include "CIstrelChanConfig.h"
#include "CIstrelDataRam.h"
#include "CIstrelDiagConfig.h"
#include "CIstrelIoConfig.h"
#include "CIstrelMainConfig.h"
#include "CIstrelMicroCode.h"

namespace istrel {

const microcode::MicrocodeBuild& Build()
{
    static const microcode::MicrocodeBuild build = [] {
        using L = templatea::GroupEntry::Listed;
        microcode::MicrocodeBuild b;
        b.deviceName = QStringLiteral("Istrel");
        b.variantName = QStringLiteral("Corvane");
        b.variantMarker = QStringLiteral("C:\\Corvane.txt");
        b.groups = {
            {"Channel Config", &CIstrelChanConfig::staticMetaObject, L::Always},
            {"Main Config", &CIstrelMainConfig::staticMetaObject, L::Always},
            {"IO Config", &CIstrelIoConfig::staticMetaObject, L::Always},
            {"Diagnosis Config", &CIstrelDiagConfig::staticMetaObject, L::Always},
            {"Micro Code", &CIstrelMicroCode::staticMetaObject, L::Always},
            {"Data Ram", &CIstrelDataRam::staticMetaObject, L::Always},
        };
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
        return b;
    }();
    return build;
}

} // namespace istrel
