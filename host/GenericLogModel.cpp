/*
 * Shows the GenericLogLines store as a one-column model whose row count, m_rows, lags the store
 * until catchUp() announces all new lines in one insertion. data() and match() read only rows
 * below m_rows, so lines stored but not yet announced stay hidden from views. match() answers the
 * type-ahead case itself by walking the store; other queries go to the base class.
 */
#include "GenericLogModel.h"

#include <algorithm>
#include <limits>

void GenericLogModel::catchUp()
{
    // A view counts its rows in an int.
    const int total = int(std::min<std::size_t>(m_lines.count(), std::numeric_limits<int>::max()));
    // Lines past int's maximum are stored but never shown.
    if (total <= m_rows)
        return;
    // With 100 rows shown and 350 stored, this announces rows 100 through 349 at once.
    beginInsertRows({}, m_rows, total - 1);
    m_rows = total;
    endInsertRows();
}

void GenericLogModel::clear()
{
    // A reset, since every row goes at once.
    beginResetModel();
    m_lines.clear();
    m_rows = 0;
    endResetModel();
}

int GenericLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GenericLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant GenericLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_lines.line(std::size_t(index.row()));
    return {};
}

Qt::ItemFlags GenericLogModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QModelIndexList GenericLogModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const
{
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    // Only a one-hit starts-with search on displayed text is handled here; the base class reads
    // data() for each row.
    if (role != Qt::DisplayRole || kind != Qt::MatchStartsWith || hits != 1 || !start.isValid() || m_rows == 0)
        return QAbstractTableModel::match(start, role, value, hits, flags);
    const QString wanted = value.toString();
    const Qt::CaseSensitivity sensitivity = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int found = -1;
    // Scans rows [first, end); visit() would go on past m_rows to the last stored line, so `end`
    // stops it.
    auto lookFrom = [&](int first, int end) {
        int row = first;
        m_lines.visit(std::size_t(first), [&](const char* text, int length) {
            if (row >= end)
                return false;
            // Only the line's first characters are needed, at most four bytes each.
            const int head = std::min<qsizetype>(length, 4 * wanted.size() + 4);
            if (QString::fromUtf8(text, head).startsWith(wanted, sensitivity)) {
                found = row;
                return false;
            }
            ++row;
            return true;
        });
    };
    lookFrom(start.row(), m_rows);
    // Wrapping is needed only when the first pass began after row 0.
    if (found < 0 && (flags & Qt::MatchWrap) && start.row() > 0)
        lookFrom(0, start.row());
    if (found < 0)
        return {};
    return {index(found, 0)};
}
