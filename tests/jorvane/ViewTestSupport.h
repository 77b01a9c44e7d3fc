#pragma once

#include "CColorStatic.h"
#include "CLedButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "TestHelpers.h"

// Reaching a register view's widgets by name, the way a user reaches them.
inline void click(QWidget* view, const QString& name)
{
    auto* button = view->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

inline CColorStatic* cell(QWidget* view, const QString& row, int k)
{
    return view->findChild<CColorStatic*>(QStringLiteral("%1.cell.%2").arg(row).arg(k));
}

inline void clickCell(QWidget* view, const QString& row, int k)
{
    CColorStatic* c = cell(view, row, k);
    ASSERT_NE(c, nullptr) << row.toStdString() << " " << k;
    QTest::mouseClick(c, Qt::LeftButton);
}

// Clicks the cells of a row until they hold `value` (cell k = bit k).
inline void setCells(QWidget* view, const QString& row, std::uint32_t value, int width = 10)
{
    for (int k = 0; k < width; ++k) {
        CColorStatic* c = cell(view, row, k);
        ASSERT_NE(c, nullptr) << row.toStdString() << " " << k;
        if (c->IsSet() != bool((value >> k) & 1u))
            QTest::mouseClick(c, Qt::LeftButton);
    }
}

// A radio button or check box as a user's click changes it.
inline void press(QWidget* view, const QString& name)
{
    auto* button = view->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
}

// The row's cells as a number (cell k = bit k).
inline std::uint32_t cells(QWidget* view, const QString& row, int width = 10)
{
    return rowCells(view, row, width);
}

inline QString label(QWidget* view, const QString& row)
{
    auto* l = view->findChild<QLabel*>(row + QStringLiteral(".value"));
    return l ? l->text() : QStringLiteral("<no label>");
}

inline QComboBox* list(QWidget* view, const QString& key)
{
    return view->findChild<QComboBox*>(key + QStringLiteral(".list"));
}

// A user's pick in a list: the entry with this text becomes current and is reported chosen.
inline void choose(QWidget* view, const QString& key, const QString& text)
{
    QComboBox* box = list(view, key);
    ASSERT_NE(box, nullptr) << key.toStdString();
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// A marker file at `relative` under the folder that stands in for drive C:.
inline void createMarker(const QString& relative)
{
    const QString path = TestEnvironment::driveC() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile marker(path);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

// The state of the lamp `name`; -1 when there is none.
inline int lamp(QWidget* view, const char* name)
{
    auto* l = view->findChild<CLedButton*>(QString::fromLatin1(name));
    return l ? l->GetLedState() : -1;
}
