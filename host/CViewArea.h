#pragma once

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Soon, once: a view's layout requests come in bursts.
    void ScheduleFit();
    void FitView();

    QStackedWidget* m_views;
    bool m_fitScheduled = false;
    // What the shown view was last fitted to, and the height it then needed: the same again is
    // nothing to do (the view's own layout requests after a fit come back here).
    QPointer<QWidget> m_fitted;
    QSize m_room;
    int m_need = -1;
};
