#pragma once

#include "MicrocodeForms.h"
#include "TemplateAModule.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QMetaObject;

namespace microcode {

// A register file of the download: its first register and most lines.
struct RegisterFile
{
    int first = 0;
    int maxLines = 0;
};

// What sets one microcode build apart from the other two.
struct MicrocodeBuild
{
    QString deviceName;
    // Non-empty: the name taken instead when `variantMarker` exists.
    QString variantName;
    QString variantMarker;
    std::vector<templatea::GroupEntry> groups; // in listing order, every one listed
    QString testMarker;        // adds the test rows of the main table
    QString defaultListName;
    int channels = 0; // also the number of code RAMs


    // Frames and ranges of the download and the data RAM reads.
    std::uint32_t pageSelectFrame = 0;
    std::uint32_t spiConfigFrame = 0;
    int dataRamWords = 0;
    int dataRamFiles = 0; // download-list files joined into the data RAM image
    // Before reading the data RAM the two-channel chips also get the selection register as a
    // one-word burst.
    bool dataRamReadSelectsPage = false;
    RegisterFile mainFile;
    RegisterFile channelFile; // channel 1; the others follow every 0x20
    RegisterFile ioFile;
    RegisterFile ioVariantFile; // with `variantMarker` (empty: same as ioFile)
    RegisterFile diagFile;

    MicroCodeFormSpec microCodeForm;
    DataRamFormSpec dataRamForm;

    // The selection register's data RAM page, as the page select frame writes it.
    std::uint16_t DataRamSelection() const { return std::uint16_t(pageSelectFrame & 0xFFFF); }

    // The variant's marker exists now (probed on every call).
    bool VariantPresent() const;
    // GetDeviceName: the variant's name when its marker exists now.
    QString DeviceName() const;
    // GetRegisterNames: appends every group name in order; the list is not cleared first.
    int AppendRegisterNames(QStringList* names) const;
    // GetViewClass: exact, case-sensitive match; null when none matches.
    int FindViewClass(const QString* groupName, const QMetaObject** viewClass) const;
};

// The six groups of every build in listing order, with the build's view classes; only the
// sixth group's name is spelt differently between builds.
template <class ChanConfig, class MainConfig, class IoConfig, class DiagConfig, class MicroCode, class DataRam>
std::vector<templatea::GroupEntry> Groups(const char* dataRamGroup)
{
    using L = templatea::GroupEntry::Listed;
    return {
        {"Channel Config", &ChanConfig::staticMetaObject, L::Always},
        {"Main Config", &MainConfig::staticMetaObject, L::Always},
        {"IO Config", &IoConfig::staticMetaObject, L::Always},
        {"Diagnosis Config", &DiagConfig::staticMetaObject, L::Always},
        {"Micro Code", &MicroCode::staticMetaObject, L::Always},
        {dataRamGroup, &DataRam::staticMetaObject, L::Always},
    };
}

} // namespace microcode
