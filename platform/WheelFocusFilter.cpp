#include "WheelFocusFilter.h"

#include "WindowMessage.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
QPointer<WheelFocusFilter> g_installed;

bool takesValueByWheel(const QWidget* widget)
{
    // A scroll bar's wheel scrolls, which is what the user wants of it.
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
}
} // namespace

void WheelFocusFilter::install()
{
    if (g_installed || !qApp)
        return;
    g_installed = new WheelFocusFilter(qApp);
    qApp->installEventFilter(g_installed);
}

QWidget* WheelFocusFilter::valueControl(QWidget* widget)
{
    // Within one window: an open list's popup belongs to its combo box but scrolls on its own.
    for (; widget; widget = widget->parentWidget()) {
        if (takesValueByWheel(widget))
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

bool WheelFocusFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    // The filter sees every event first, messages posted by the program's workers too.
    TakePostedEvent(event);
    if (event->type() == QEvent::Polish) {
        // Qt's own lists and spin boxes take the focus from the wheel; a click or the keys
        // still give it.
        auto* widget = static_cast<QWidget*>(watched);
        if (takesValueByWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    QWidget* control = valueControl(receiver);
    if (!control || control->hasFocus())
        return false;

    // Hand the wheel on from holder to holder, as Qt does with a wheel that a widget leaves,
    // until one takes it (the form's scroll area) or the window is reached.
    const auto* wheel = static_cast<const QWheelEvent*>(event);
    for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        QWheelEvent handed(receiver->mapTo(holder, wheel->position()), wheel->globalPosition(), wheel->pixelDelta(),
                           wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                           wheel->inverted(), wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(holder, &handed);
        if (handed.isAccepted() || holder->isWindow() || holder->testAttribute(Qt::WA_NoMousePropagation))
            break;
    }
    event->accept();
    return true;
}
