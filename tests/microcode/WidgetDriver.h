#pragma once

#include "TestHelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

// Controls of a view found by their form ids and used as a user would.

template <class T>
T* child(QWidget* view, int id)
{
    T* w = view->findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Radio buttons and check boxes are clicked on their indicator.
inline void click(QWidget* view, int id)
{
    QWidget* w = child<QWidget>(view, id);
    if (!w)
        return;
    userClick(w);
}

// A choice from a combo's list, as the user makes it.
inline void choose(QWidget* view, int comboId, int index)
{
    auto* combo = child<QComboBox>(view, comboId);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

inline void choose(QWidget* view, int comboId, const QString& name)
{
    auto* combo = child<QComboBox>(view, comboId);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    choose(view, comboId, index);
}
