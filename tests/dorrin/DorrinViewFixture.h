#pragma once

#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CColorStatic.h"
#include "TestHelpers.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Views of the plug-in opened as the host opens them, driven through their widgets by object
// name, with the module talking to the recording host.
using Words = std::vector<std::uint32_t>;

class DorrinViewsTest : public ModuleFixture
{
protected:
    template <typename View>
    std::unique_ptr<View> open()
    {
        auto view = std::make_unique<View>();
        view->InitialUpdate();
        view->show();
        return view;
    }
    static QWidget* find(QWidget* view, const QString& name)
    {
        QWidget* w = view->findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // "NAME" clicks the button, cell or radio of that object name.
    static void click(QWidget* view, const QString& name)
    {
        QWidget* w = find(view, name);
        if (!w)
            return;
        userClick(w);
    }
    static void clicks(QWidget* view, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            click(view, QString::fromLatin1(n));
    }
    static void choose(QWidget* view, const char* list, int index)
    {
        auto* combo = view->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_NE(combo, nullptr) << list;
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    static bool set(QWidget* view, const QString& cell)
    {
        auto* c = view->findChild<CColorStatic*>(cell);
        return c && c->IsSet();
    }
    static Words sentAndClear()
    {
        Words words = FakeHost::Words();
        FakeHost::Reset();
        return words;
    }
};
