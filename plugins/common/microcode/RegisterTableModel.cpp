/*
 * Turns register rows into combo entries that share expanded bit-label sets, and maps the selected
 * entry and channel to a register address. Build must run first: it resets the selection, drops
 * rows whose marker file is absent, and on a bad notation leaves the table empty and fails. Select
 * and ChooseChannel then derive the address from the entries and the current channel.
 */
#include "RegisterTableModel.h"

#include "LabelRuns.h"
#include "MicrocodeFrames.h"

#include <QHash>
#include <QRegularExpression>
#include <map>

namespace microcode {

namespace {
const QStringList& emptyLabels()
{
    static const QStringList labels;
    return labels;
}
} // namespace

bool RegisterTableModel::Build(const RegisterRows& rows, const MarkerProbe& markerExists, QString* error)
{
    static const QRegularExpression sameAs(QStringLiteral("^as entry (\\d+)$"));
    m_entries.clear();
    m_labelSets.clear();
    m_selected = -1;
    m_address = 0;

    QHash<QString, int> setOfNotation; // identical notations share one set
    // Indexed by row, not by entry, so "as entry N" counts every row, including those dropped for
    // a missing marker.
    std::vector<int> setOfRow(rows.size(), -1);
    // Each marker file is probed once per Build; rows naming the same file reuse the answer, and a
    // missing probe counts as absent.
    std::map<QString, bool> markers;
    const auto fail = [&](const QString& why) {
        m_entries.clear();
        m_labelSets.clear();
        if (error)
            *error = why;
        return false;
    };

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RegisterRow& row = rows[i];
        int set = -1;
        const QRegularExpressionMatch shared = sameAs.match(row.labels.trimmed());
        if (shared.hasMatch()) {
            const std::size_t other = shared.captured(1).toUInt();
            // N must be a strictly earlier row, so a row can never name itself or a later one.
            if (other >= i || setOfRow[other] < 0)
                return fail(QStringLiteral("%1: \"%2\" names no earlier row").arg(row.name, row.labels));
            set = setOfRow[other];
        } else if (auto found = setOfNotation.constFind(row.labels); found != setOfNotation.cend()) {
            set = *found;
        } else {
            const LabelRuns::Result expanded = LabelRuns::Expand(row.labels);
            if (!expanded.ok())
                return fail(QStringLiteral("%1: %2").arg(row.name, expanded.error));
            set = int(m_labelSets.size());
            m_labelSets.push_back(expanded.labels);
            setOfNotation.insert(row.labels, set);
        }
        setOfRow[i] = set;

        if (!row.marker.isEmpty()) {
            auto probed = markers.find(row.marker);
            if (probed == markers.end())
                probed = markers.emplace(row.marker, markerExists && markerExists(row.marker)).first;
            if (!probed->second)
                continue;
        }
        m_entries.push_back({row.name, row.address, set});
    }
    return true;
}

const QStringList& RegisterTableModel::Labels(int entry) const
{
    // Any out-of-range entry, including every entry before a successful Build, gets the shared
    // empty list.
    if (entry < 0 || entry >= Count())
        return emptyLabels();
    return m_labelSets[std::size_t(m_entries[std::size_t(entry)].labelSet)];
}

int RegisterTableModel::Select(int entry)
{
    if (entry < 0 || entry >= Count()) {
        // A name without an address works on address 0.
        m_selected = -1;
        m_address = 0;
        return m_address;
    }
    m_selected = entry;
    m_address = m_entries[std::size_t(entry)].address;
    if (m_channels > 0)
        m_address += (m_channel - 1) * MicrocodeFrames::kChannelStride;
    return m_address;
}

int RegisterTableModel::ChooseChannel(int channel)
{
    // A channel outside 1..m_channels changes neither the channel nor the address.
    if (channel < 1 || channel > m_channels)
        return m_address;
    m_channel = channel;
    m_address = MicrocodeFrames::kChannelBase + (channel - 1) * MicrocodeFrames::kChannelStride +
                (m_selected < 0 ? 0 : m_selected);
    return m_address;
}

} // namespace microcode
