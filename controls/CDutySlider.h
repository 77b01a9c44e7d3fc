#pragma once

#include "FrameworkApi.h"

#include <QStringList>
#include <QWidget>

class QSlider;

// A horizontal slider over a few positions with a scale label under each (a PWM duty cycle
// "10" ... "90"). Only the user's moves are reported; setting the position from code is quiet.
class TAMBOR_API CDutySlider : public QWidget
{
    Q_OBJECT
public:
    // One position per label, the first at the left; every position has a tick.
    explicit CDutySlider(const QStringList& labels, QWidget* parent = nullptr);

    int Position() const;
    void SetPosition(int position);
    QSlider* Slider() const { return m_slider; }

Q_SIGNALS:
    // The user moved the slider (mouse, keys or wheel) to another position.
    void moved(int position);

private:
    QSlider* m_slider = nullptr;
    bool m_quiet = false;
};
