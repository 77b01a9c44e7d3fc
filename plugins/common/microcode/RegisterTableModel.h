#pragma once

#include "RegisterRow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace microcode {

// The register table of one view, expanded, with the channel choice of the channel
// configuration: which names the combo lists, the labels and address of each, and the address
// the view works on. No widgets.
class RegisterTableModel
{
public:
    struct Entry
    {
        QString name;
        int address = 0;
        int labelSet = 0; // index into LabelSets(); rows that share labels share a set
    };

    using MarkerProbe = std::function<bool(const QString& marker)>;

    // Expands `rows` in order, keeping a marker row only when `markerExists` says so (each
    // marker is asked once). False, with `error` naming the row, when a row's labels do not
    // expand or "as entry N" names no earlier row; the model is then left empty.
    bool Build(const RegisterRows& rows, const MarkerProbe& markerExists, QString* error = nullptr);

    const std::vector<Entry>& Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }
    const QStringList& Labels(int entry) const;
    int LabelSetCount() const { return int(m_labelSets.size()); }

    // Channels: 0 for the views without radios; the chosen one counts from 1.
    void SetChannelCount(int channels) { m_channels = channels; }
    int Channel() const { return m_channel; }

    // The combo's selection: its address, moved to the chosen channel's block.
    int Select(int entry);
    // A channel radio: the channel's base plus the selected entry's position.
    int ChooseChannel(int channel);
    int Selected() const { return m_selected; }
    int Address() const { return m_address; }

private:
    std::vector<Entry> m_entries;
    std::vector<QStringList> m_labelSets;
    int m_channels = 0;
    int m_channel = 1;
    int m_selected = -1;
    int m_address = 0;
};

} // namespace microcode
