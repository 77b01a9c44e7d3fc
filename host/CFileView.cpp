/*
 * Builds the device-tree pane and remembers which of its items were expanded. The constructor
 * reads the saved list of names before any device is added, so each root whose name is on the list
 * is expanded as it is added, both built-in ones here and plug-in ones added later through
 * AddPluginDevice. The destructor writes the tree's current expanded items back. Clicks on the
 * tree are passed on as this pane's own groupClicked signal.
 */
#include "CFileView.h"

#include "AppPaths.h"
#include "BrenlowViewClasses.h"
#include "CViewTree.h"
#include "ExpandedDevicesFile.h"
#include "UserNotifier.h"

#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Stops at the first collapsed item, so an expanded child beneath a collapsed parent is never
// recorded; only column 0's text is used.
void collectExpanded(const QTreeWidgetItem* item, QStringList& out)
{
    if (!item->isExpanded())
        return;
    out << item->text(0);
    for (int i = 0; i < item->childCount(); ++i)
        collectExpanded(item->child(i), out);
}
} // namespace

CFileView::CFileView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FileView"));
    auto* layout = new QVBoxLayout(this);
    // These one-pixel margins are added back into WidthToShowAll().
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    QAction* properties =
        m_toolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Properties"));
    connect(properties, &QAction::triggered, this, &CFileView::showProperties);
    layout->addWidget(m_toolBar);
    m_tree = new CViewTree(this);
    layout->addWidget(m_tree);
    setFocusProxy(m_tree);
    // A signal-to-signal connection: the tree's groupClicked is re-emitted unchanged as this
    // pane's.
    connect(m_tree, &CViewTree::groupClicked, this, &CFileView::groupClicked);
    connect(m_tree, &CViewTree::propertiesRequested, this, &CFileView::showProperties);

    // Must run before the devices are added, because each root's starting expansion is looked up
    // in m_expanded.
    m_expanded = ExpandedDevicesFile::read(ExpandedDevicesFile::path());
    AddBuiltInDevices();
}

CFileView::~CFileView()
{
    saveExpandedState();
}

void CFileView::AddBuiltInDevices()
{
    QTreeWidgetItem* generic =
        m_tree->AddDevice(QStringLiteral("Generic"), {QStringLiteral("Single Command"), QStringLiteral("Batch Commands")});
    // The generic root is always expanded, whatever the saved list says.
    generic->setExpanded(true);
    for (const QString& device : {QStringLiteral("Caddox"), QStringLiteral("Brenlow")}) {
        QStringList groups = BrenlowViewClasses::groups(device);
        QTreeWidgetItem* root = m_tree->AddDevice(device, groups);
        // Only device (root) names are matched; child names in the saved list are never used to
        // expand anything.
        if (m_expanded.contains(device))
            root->setExpanded(true);
    }
}

void CFileView::AddPluginDevice(const QString& device, const QStringList& groups)
{
    QTreeWidgetItem* root = m_tree->AddDevice(device, groups);
    if (m_expanded.contains(device))
        root->setExpanded(true);
}

int CFileView::WidthToShowAll() const
{
    const QMargins margins = layout()->contentsMargins();
    // For example, a tree that needs 170 pixels plus margins of 1 and 1 gives 172.
    return m_tree->WidthToShowAll() + margins.left() + margins.right();
}

QStringList CFileView::expandedItems() const
{
    QStringList out;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        collectExpanded(m_tree->topLevelItem(i), out);
    return out;
}

void CFileView::saveExpandedState() const
{
    // The whole file is rewritten from the current tree, so a root that is now collapsed drops off
    // the list.
    ExpandedDevicesFile::write(ExpandedDevicesFile::path(), expandedItems());
}

void CFileView::showProperties()
{
    userNotifier().message(QStringLiteral("Properties...."), NoticeIcon::None);
}
