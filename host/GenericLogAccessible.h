#pragma once

#include <QAccessibleWidget>
#include <QHash>

#include <cstdint>

class GenericLogView;

// What a screen reader finds of a session log: a list named as the log (its group's title) whose
// items are its lines, each read as its text alone. An item is made only when a reader asks for
// its line, and only those of the lines in sight stay made: a log of millions of lines keeps
// nothing for the lines nobody asked about.
class GenericLogAccessible : public QAccessibleWidget
{
public:
    explicit GenericLogAccessible(GenericLogView* view);
    ~GenericLogAccessible() override;

    // The accessibility factory: the interface of a GenericLogView, none for anything else.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    GenericLogView* view() const;
    // Forgets the items of cleared lines, and those out of sight once there are many.
    void forgetItems() const;

    mutable QHash<int, QAccessible::Id> m_items;
    mutable std::uint64_t m_generation = 0;
};
