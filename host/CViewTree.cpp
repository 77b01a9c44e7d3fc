/*
 * Builds and shows the device tree. AddDevice adds a bold root per device with one child per
 * group; each child shows the shortened name and keeps the full one as item data. A mouse click on
 * a child emits groupClicked with its parent's text and that full name, and the context menu's
 * Properties choice emits propertiesRequested. ItemWidth measures an item as the delegate would
 * draw it, and both WidthToShowAll and the tool tips for cut names rest on that measure.
 */
#include "CViewTree.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <functional>

CViewTree::CViewTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("DeviceTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Both icons come from the widget's current style rather than from files.
    m_deviceIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    m_groupIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // Mouse clicks only: moving the selection with the keyboard does not switch views.
    connect(this, &QTreeWidget::itemClicked, this, &CViewTree::onItemClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &CViewTree::onContextMenu);
}

QTreeWidgetItem* CViewTree::AddDevice(const QString& device, const QStringList& groups)
{
    auto* root = new QTreeWidgetItem(this, {device});
    root->setIcon(0, m_deviceIcon);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    for (const QString& group : groups) {
        auto* item = new QTreeWidgetItem(root, {GroupDisplayName(group)});
        // The full name goes under Qt::UserRole because the shown text has lost its prefix;
        // groupName reads it back from there.
        item->setData(0, Qt::UserRole, group);
        item->setIcon(0, m_groupIcon);
    }
    return root;
}

QTreeWidgetItem* CViewTree::FindTreeItem(const QString& text, QTreeWidgetItem* start)
{
    if (!start)
        return nullptr;
    if (start->text(0) == text)
        return start;
    for (int i = 0; i < start->childCount(); ++i)
        if (QTreeWidgetItem* hit = FindTreeItem(text, start->child(i)))
            return hit;
    return nullptr;
}

QString CViewTree::GroupDisplayName(const QString& group)
{
    // Only the first underscore counts: "A_B_C" shows as "B_C", and "_X" as "X".
    const qsizetype at = group.indexOf(QLatin1Char('_'));
    return at < 0 ? group : group.mid(at + 1);
}

QString CViewTree::groupName(const QTreeWidgetItem* item)
{
    const QVariant full = item->data(0, Qt::UserRole);
    // An item with no stored name, such as a device root, answers with its shown text.
    return full.isValid() ? full.toString() : item->text(0);
}

// Icon, text and margins as the delegate lays them out, without the indentation.
int CViewTree::ItemWidth(const QTreeWidgetItem* item) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(item);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

int CViewTree::WidthToShowAll() const
{
    int widest = 0;
    const std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int indent) {
        // Each level adds one indentation. With an indentation of 20, a root 100 wide needs 120
        // and its child 90 wide needs 130, so the child sets the width.
        widest = std::max(widest, indent + ItemWidth(item));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), indent + indentation());
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), rootIsDecorated() ? indentation() : 0);
    // The frame on both sides and a scroll bar's width are added whether or not a bar is showing.
    return widest + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

bool CViewTree::IsCut(const QTreeWidgetItem* item) const
{
    // The item's rect is clipped to the viewport, so for a row partly scrolled out of sight only
    // the part shown is counted.
    const QRect shown = visualItemRect(item).intersected(viewport()->rect());
    return ItemWidth(item) > shown.width();
}

bool CViewTree::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QTreeWidgetItem* item = itemAt(help->pos());
        if (item && IsCut(item)) {
            // Passing the item's rect keeps the tip up only while the pointer stays over that
            // item.
            QToolTip::showText(help->globalPos(), item->text(0), viewport(), visualItemRect(item));
        } else {
            QToolTip::hideText();
            // Returning true after ignoring the event keeps the base class from handling this tool
            // tip event.
            event->ignore();
        }
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void CViewTree::onItemClicked(QTreeWidgetItem* item, int)
{
    // Device roots have no parent and switch no view.
    if (!item || !item->parent())
        return;
    const QString group = groupName(item);
    if (group.isEmpty())
        return;
    Q_EMIT groupClicked(item->parent()->text(0), group);
}

void CViewTree::onContextMenu(const QPoint& pos)
{
    // The item under the pointer becomes current before the menu opens; on empty space the current
    // item stays as it was.
    if (QTreeWidgetItem* item = itemAt(pos))
        setCurrentItem(item);
    setFocus();
    QMenu menu(QStringLiteral("Explorer"), this);
    menu.addAction(QStringLiteral("&Open"));
    menu.addAction(QStringLiteral("Open &With...."));
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Compile"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Cu&t\tCtrl+X"));
    menu.addAction(QStringLiteral("&Copy\tCtrl+C"));
    menu.addAction(QStringLiteral("&Remove"));
    menu.addSeparator();
    QAction* properties = menu.addAction(QStringLiteral("&Properties..."));
    // exec blocks until the menu closes. pos is in viewport coordinates, hence the mapping to
    // global ones.
    if (menu.exec(viewport()->mapToGlobal(pos)) == properties)
        Q_EMIT propertiesRequested();
}
