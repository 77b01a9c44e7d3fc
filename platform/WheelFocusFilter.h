#pragma once

#include "FrameworkApi.h"

#include <QObject>

class QWidget;

// A list, spin box or slider takes the mouse wheel only while it has the keyboard focus (the
// user clicked it or moved to it with the keys); otherwise the wheel goes on to what holds it,
// so scrolling a form never changes a value under the pointer, and the wheel alone never gives
// such a control the focus. One filter on the application covers the program, its built-in
// views and every plug-in, which all live in the same application.
class TAMBOR_API WheelFocusFilter : public QObject
{
public:
    // Puts the filter on the running application; further calls change nothing. Call it where
    // the application object is set up, before any window is made.
    static void install();

    // The list, spin box or slider that `widget` is or is a part of (the edit field of a spin
    // box, for example), or null.
    static QWidget* valueControl(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
