// The wheel over a list, spin box or slider changes it only when the user gave it the focus;
// otherwise it scrolls the form around it. TestMain puts the filter on the application as the
// program's main() does.

#include "WheelFocusFilter.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A form far taller than its scroll area, with its controls near its top.
struct ScrolledForm
{
    QScrollArea area;
    QWidget* form = new QWidget;
    QLineEdit* other = new QLineEdit(form);

    explicit ScrolledForm(std::initializer_list<QWidget*> controls)
    {
        auto* layout = new QVBoxLayout(form);
        layout->addWidget(other);
        for (QWidget* control : controls)
            layout->addWidget(control);
        layout->addSpacing(3000);
        area.setWidget(form);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
        QApplication::setActiveWindow(&area);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    int scrolled() const { return area.verticalScrollBar()->value(); }
};

// One notch of the wheel towards the user over the middle of `target`, as the window system
// delivers it.
void wheelDown(QWidget* target)
{
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

struct Control
{
    const char* what;
    std::function<QWidget*()> make;
    std::function<int(QWidget*)> value;
    // Where the pointer is: the control or a part of it.
    std::function<QWidget*(QWidget*)> under;
};

std::vector<Control> controls()
{
    auto self = [](QWidget* w) { return w; };
    auto combo = [] {
        auto* box = new QComboBox;
        box->addItems({"one", "two", "three"});
        return box;
    };
    auto comboIndex = [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); };
    auto spinValue = [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); };
    auto spin = [] {
        auto* box = new QSpinBox;
        box->setRange(0, 100);
        box->setValue(50);
        return box;
    };
    return {
        {"list", combo, comboIndex, self},
        {"editable list, over its text", [combo] {
             auto* box = static_cast<QComboBox*>(combo());
             box->setEditable(true);
             return box;
         }, comboIndex, [](QWidget* w) { return static_cast<QWidget*>(static_cast<QComboBox*>(w)->lineEdit()); }},
        {"spin box", spin, spinValue, self},
        {"spin box, over its text", spin, spinValue, [](QWidget* w) { return w->findChild<QLineEdit*>(); }},
        {"slider", [] {
             auto* slider = new QSlider(Qt::Horizontal);
             slider->setRange(0, 100);
             slider->setValue(50);
             return slider;
         }, [](QWidget* w) { return static_cast<QSlider*>(w)->value(); }, self},
    };
}

} // namespace

TEST(WheelFocus, ControlsTakeTheWheelOnlyWithTheFocus)
{
    for (const Control& c : controls()) {
        SCOPED_TRACE(c.what);
        QWidget* control = c.make();
        ScrolledForm form({control});
        QWidget* under = c.under(control);
        ASSERT_NE(under, nullptr);
        const int before = c.value(control);

        // The focus elsewhere: the form scrolls and the value stays.
        form.other->setFocus();
        wheelDown(under);
        EXPECT_EQ(c.value(control), before);
        EXPECT_GT(form.scrolled(), 0);

        // Clicked (focused): the wheel changes the value and leaves the form where it is.
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const int scrolled = form.scrolled();
        // (A wheel made here reaches only the widget it is sent to; the window system's goes
        // on from a part to its control.)
        wheelDown(control);
        EXPECT_NE(c.value(control), before);
        EXPECT_EQ(form.scrolled(), scrolled);
    }
}

TEST(WheelFocus, OnlyAClickOrTheKeysGiveFocusAndScrollBarsStillScroll)
{
    auto* combo = new QComboBox;
    combo->addItems({"one", "two"});
    auto* spin = new QSpinBox;
    ScrolledForm form({combo, spin});
    // Qt's lists and spin boxes would take the focus from the wheel itself.
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin)}) {
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus) << w->metaObject()->className();
        EXPECT_EQ(WheelFocusFilter::valueControl(w), w);
    }
    EXPECT_EQ(WheelFocusFilter::valueControl(spin->findChild<QLineEdit*>()), spin);
    EXPECT_EQ(WheelFocusFilter::valueControl(form.form), nullptr);

    // A scroll bar is no value control: the wheel over it scrolls without the focus.
    QScrollBar* bar = form.area.verticalScrollBar();
    EXPECT_EQ(WheelFocusFilter::valueControl(bar), nullptr);
    wheelDown(bar);
    EXPECT_GT(form.scrolled(), 0);
}
