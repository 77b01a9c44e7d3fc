#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace microcode {

// One line of the download list as the microcode form shows it: its label, the file-name
// field and the check box beside it (form ids, kept as object names).
struct DownloadFieldSpec
{
    QString label;
    int fieldId = 0;
    int checkId = 0;
    // The data RAM files after the first share its check box; theirs are hidden.
    bool checkVisible = true;
};

// The microcode form of one build: ids and captions of its controls.
struct MicroCodeFormSpec
{
    std::vector<DownloadFieldSpec> fields; // in download-list order
    int downloadAllId = 0;
    int saveId = 0;
    int loadId = 0;
    int statusListId = 0;
    int enableFlashId = 0;
    QString enableFlashCaption;
    int startPulseId = 0;
    QStringList startPulseItems;
    // The code sent for a start-pulse choice: read from the item's text ("0.5" -> 105), or
    // the item's index.
    bool startPulseByText = false;
    int resetbHighId = 0;
    int resetbLowId = 0;
    int drvenHighId = 0;
    int drvenLowId = 0;
    int resetDownloadEnableId = 0;
};

// The data RAM form of one build.
struct DataRamFormSpec
{
    int readAllId = 0;
    QString readAllCaption;
    std::vector<int> columnIds; // "DRAM 1", "DRAM 2", ...
    std::vector<int> radioIds;  // one per column
    int writeId = 0;
    int valueId = 0;
    int addressId = 0;
    // Reads of code RAM 1 and 2 into the first two columns; 0 = not in this build.
    int readCodeRam1Id = 0;
    int readCodeRam2Id = 0;
    // The hidden injection-sequence group with its fault lamp; 0 = not in this build.
    int sendSequenceId = 0;
    int stopSequenceId = 0;
    int sequenceComboId = 0;
    int faultLedId = 0;

    bool HasInjectionSequence() const { return sendSequenceId != 0; }
    bool HasCodeRamReads() const { return readCodeRam1Id != 0; }
};

} // namespace microcode
