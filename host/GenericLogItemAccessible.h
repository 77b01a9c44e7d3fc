#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include <cstdint>

class GenericLogView;

// One line of a session log for a screen reader: a list item whose name is the line's text. It
// is no longer valid once the log is cleared.
class GenericLogItemAccessible : public QAccessibleInterface
{
public:
    GenericLogItemAccessible(GenericLogView* view, int row);

    int row() const { return m_row; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<GenericLogView> m_view;
    int m_row;
    std::uint64_t m_generation;
};
