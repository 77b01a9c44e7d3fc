#pragma once

#include "IDeviceTreeSink.h"

#include <QStringList>
#include <QWidget>

class CViewTree;
class QToolBar;
class QTreeWidgetItem;

// The "Device View" pane: the device tree with its one-button toolbar. Fills itself with the
// generic device and the built-in family; plug-in devices are added by the loader. The roots
// left expanded are remembered in "ExpandedDevices.txt".
class CFileView : public QWidget, public IDeviceTreeSink
{
    Q_OBJECT
public:
    explicit CFileView(QWidget* parent = nullptr);
    // Saves the expanded roots.
    ~CFileView() override;

    void AddBuiltInDevices();
    void AddPluginDevice(const QString& device, const QStringList& groups) override;

    CViewTree* tree() const { return m_tree; }
    // Width at which the pane shows every name it holds whole.
    int WidthToShowAll() const;
    QStringList expandedDeviceList() const { return m_expanded; }
    // Every expanded item, walking all roots (scrolled out of sight or not).
    QStringList expandedItems() const;
    void saveExpandedState() const;

Q_SIGNALS:
    void groupClicked(const QString& device, const QString& group);

private:
    void showProperties();

    CViewTree* m_tree = nullptr;
    QToolBar* m_toolBar = nullptr;
    QStringList m_expanded;
};
