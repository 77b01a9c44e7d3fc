#pragma once

#include "GenericLogLines.h"

#include <QAbstractTableModel>

// The session log's lines as an item model of one column, read straight from the compact
// store. Lines are stored as they come; the views learn of them only at catchUp(), once per
// screen refresh, so a run adding lines by the thousand costs the views one insertion each time.
class GenericLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    GenericLogLines& lines() { return m_lines; }
    const GenericLogLines& lines() const { return m_lines; }
    // Lines stored but not yet told to the views.
    bool behind() const { return std::size_t(m_rows) < m_lines.count(); }
    void catchUp();
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typing a letter looks for the next line that starts with it: walked line after line in
    // the store, so a log of millions of lines answers at once.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    GenericLogLines m_lines;
    int m_rows = 0;
};
