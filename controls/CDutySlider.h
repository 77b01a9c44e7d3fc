#pragma once

#include "FrameworkApi.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QSlider;

// A horizontal slider over a few positions with its caption on its left and a scale label
// under each position (a PWM duty cycle "10" ... "90"). The labels stay centred under their
// ticks at any width. Only the user's moves are reported; setting the position from code is
// quiet.
class TAMBOR_API CDutySlider : public QWidget
{
    Q_OBJECT
public:
    // One position per label, the first at the left; every position has a tick. An empty
    // caption leaves the slider on its own.
    CDutySlider(const QString& caption, const QStringList& labels, QWidget* parent = nullptr);

    int Position() const;
    void SetPosition(int position);
    QSlider* Slider() const { return m_slider; }

Q_SIGNALS:
    // The user moved the slider (mouse, keys or wheel) to another position.
    void moved(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLabels();

    QSlider* m_slider = nullptr;
    QWidget* m_scale = nullptr; // the strip under the slider that holds the labels
    std::vector<QLabel*> m_labels;
    bool m_quiet = false;
};
