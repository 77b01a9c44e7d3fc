#pragma once

#include <QHash>
#include <QPointer>
#include <QScrollArea>

class QStackedWidget;

// The frame's one scroll area of the views. A view scrolls when the window is smaller than it
// is, rather than pushing the device tree aside; a view only a few pixels taller than the
// window is laid out a little tighter instead, so that no scroll bar shows for those pixels.
class CViewArea : public QScrollArea
{
    Q_OBJECT
public:
    // Pixels of height a view may lack before it scrolls: less is taken from its spacing.
    static constexpr int kLeastScroll = 24;

    explicit CViewArea(QStackedWidget* views, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Soon, once: the layouts take in a change over a few passes of the event loop.
    void ScheduleFit();
    void FitView();
    // The tightening at which the view should fit `room` by its layouts' own account (0 when
    // it fits as it is, or lacks too much); applied, and returned.
    int EstimateFit(QWidget* view, QSize room);
    // Keeps the fit of the view last fitted for when it is shown again.
    void KeepFit();

    QStackedWidget* m_views;
    bool m_fitScheduled = false;
    // The view last fitted, the room it was fitted to and the steps it was tightened by.
    QPointer<QWidget> m_fitted;
    QSize m_room;
    int m_steps = 0;
    // The same for every view fitted so far: one shown again in the room it was fitted to
    // keeps its spacing, without being measured again.
    struct Fit
    {
        QSize room;
        int steps = 0;
    };
    QHash<const QWidget*, Fit> m_fits;
};
