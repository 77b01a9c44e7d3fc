#include "CViewArea.h"

#include "FormSpacing.h"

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
        ScheduleFit();
    });
    // What a view scrolls by once its layouts have settled, also after its contents changed.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CViewArea::ScheduleFit);
}

void CViewArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    ScheduleFit();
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
    const QSize room = maximumViewportSize(); // without scroll bars
    if (view != m_fitted || room != m_room) {
        m_fitted = view;
        m_room = room;
        const auto known = m_fits.constFind(view);
        m_steps = known != m_fits.cend() && known->room == room ? known->steps : EstimateFit(view, room);
        KeepFit();
        return;
    }
    // The layouts have settled since: what the view scrolls by now tells whether the estimate
    // held (a form whose cells fit their captions to the width they get answers only roughly).
    const int range = verticalScrollBar()->maximum();
    if (range > 0 && range < kLeastScroll && m_steps < kMostSteps)
        FormSpacing::Tighten(view, ++m_steps);
    else if (range >= kLeastScroll && m_steps > 0)
        FormSpacing::Tighten(view, m_steps = 0); // grown taller: it scrolls anyway
    else
        return;
    KeepFit();
}

void CViewArea::KeepFit()
{
    const QWidget* view = m_fitted;
    if (!m_fits.contains(view))
        connect(view, &QObject::destroyed, this, [this, view] { m_fits.remove(view); });
    m_fits.insert(view, {m_room, m_steps});
}

int CViewArea::EstimateFit(QWidget* view, QSize room)
{
    FormSpacing::Tighten(view, 0);
    // A view wider than the room scrolls sideways, and the bar for it takes from the height.
    const int least = std::max(view->minimumSizeHint().width(), view->minimumWidth());
    if (least > room.width())
        room.rheight() -= horizontalScrollBar()->sizeHint().height();
    const int width = std::max(room.width(), least);
    const int need = FormSpacing::NeededHeight(view, width);
    if (need <= room.height())
        return 0;
    // Taller than the room, it scrolls with a bar beside it, narrower.
    const int narrower = std::max(least, width - verticalScrollBar()->sizeHint().width());
    const int lacking = std::min(need, FormSpacing::NeededHeight(view, narrower)) - room.height();
    if (lacking >= kLeastScroll)
        return 0;
    return FormSpacing::FitHeight(view, width, room.height(), kMostSteps);
}
