#pragma once

#include <QTreeWidget>

// The device tree: one root per device, one child per register group. A group item shows
// its name from after the first "_" but keeps the full name (Qt::UserRole) for opening.
class CViewTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CViewTree(QWidget* parent = nullptr);

    QTreeWidgetItem* AddDevice(const QString& device, const QStringList& groups);
    // Depth-first from `start` (itself first, then each child with its subtree); the first
    // item whose shown text equals `text`, case-sensitive. Siblings of `start` are not searched.
    static QTreeWidgetItem* FindTreeItem(const QString& text, QTreeWidgetItem* start);
    // "A_B" is shown as "B"; a name without "_" as it is.
    static QString GroupDisplayName(const QString& group);
    static QString groupName(const QTreeWidgetItem* item);

    // Width the tree needs to show every item whole, collapsed ones included, with room for a
    // vertical scroll bar.
    int WidthToShowAll() const;

Q_SIGNALS:
    // A group item was clicked with the mouse: (device, full group name).
    void groupClicked(const QString& device, const QString& group);
    void propertiesRequested();

protected:
    // A cut name shows whole in a tool tip; names shown whole get none.
    bool viewportEvent(QEvent* event) override;

private:
    int ItemWidth(const QTreeWidgetItem* item) const;
    // Whether the item's text is cut off at the tree's present width (an item out of sight
    // counts as cut).
    bool IsCut(const QTreeWidgetItem* item) const;
    void onItemClicked(QTreeWidgetItem* item, int column);
    void onContextMenu(const QPoint& pos);

    QIcon m_deviceIcon;
    QIcon m_groupIcon;
};
