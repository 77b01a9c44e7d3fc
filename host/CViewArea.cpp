#include "CViewArea.h"

#include "FormSpacing.h"

#include <QEvent>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>

namespace {
// Steps of a pixel each by which the spacing of a view may tighten.
constexpr int kMostSteps = 8;
} // namespace

CViewArea::CViewArea(QStackedWidget* views, QWidget* parent) : QScrollArea(parent), m_views(views)
{
    setObjectName(QStringLiteral("ViewScroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setWidget(views);
    // Every view opens at its top-left: the scroll offsets are those of the view shown before.
    connect(views, &QStackedWidget::currentChanged, this, [this] {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        if (QWidget* view = m_views->currentWidget())
            view->installEventFilter(this);
        ScheduleFit();
    });
}

void CViewArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    ScheduleFit();
}

bool CViewArea::eventFilter(QObject* watched, QEvent* event)
{
    // A view whose contents changed (rows shown or hidden, captions renamed) needs another fit.
    if (event->type() == QEvent::LayoutRequest && watched == m_views->currentWidget())
        ScheduleFit();
    return QScrollArea::eventFilter(watched, event);
}

void CViewArea::ScheduleFit()
{
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_fitScheduled = false;
        FitView();
    }, Qt::QueuedConnection);
}

void CViewArea::FitView()
{
    QWidget* view = m_views->currentWidget();
    if (!view)
        return;
    // The room without scroll bars; a view wider than that scrolls sideways, and the bar for it
    // takes from the height.
    QSize room = maximumViewportSize();
    const int least = std::max(view->minimumSizeHint().width(), view->minimumWidth());
    if (least > room.width())
        room.rheight() -= horizontalScrollBar()->sizeHint().height();
    const int width = std::max(room.width(), least);
    if (view == m_fitted && room == m_room && FormSpacing::NeededHeight(view, width) == m_need)
        return;
    FormSpacing::Tighten(view, 0);
    const int lacking = FormSpacing::NeededHeight(view, width) - room.height();
    if (lacking > 0 && lacking < kLeastScroll)
        FormSpacing::FitHeight(view, width, room.height(), kMostSteps);
    m_fitted = view;
    m_room = room;
    m_need = FormSpacing::NeededHeight(view, width);
    view->updateGeometry();
}
