/*
 * Creates views from their runtime class, runs each view's one-time initial update, and routes
 * window messages that arrive as events through WindowProc to hooks that do nothing and return 0
 * until a view overrides them. Every show also gives all of the view's bit cells one caption size.
 */
#include "CFormView.h"

#include "CWrapBitCell.h"

#include <QAbstractScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

CFormView::CFormView(QWidget* parent) : QWidget(parent) {}
CFormView::~CFormView() = default;

CFormView* CFormView::CreateFromClass(const QMetaObject* cls, QWidget* parent)
{
    if (!cls || !cls->inherits(&CFormView::staticMetaObject))
        return nullptr;
    // Without a Q_INVOKABLE constructor taking a QWidget*, newInstance gives nullptr and so does
    // the function; an object that is not a CFormView is deleted, not leaked.
    QObject* object = cls->newInstance(Q_ARG(QWidget*, parent));
    auto* view = qobject_cast<CFormView*>(object);
    if (!view)
        delete object;
    return view;
}

bool CFormView::IsKindOf(const QMetaObject* cls) const
{
    return cls && metaObject()->inherits(cls);
}

void CFormView::InitialUpdate()
{
    // The flag is set before the hook runs, so an InitialUpdate called from inside OnInitialUpdate
    // returns at once.
    if (m_initialUpdateDone)
        return;
    m_initialUpdateDone = true;
    OnInitialUpdate();
}

LRESULT CFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SPI_DATA:
        return OnSpiData(wParam, lParam);
    case WM_SPI_WORD_SENT:
        return OnWordSent(wParam, lParam);
    default:
        return OnMessage(message, wParam, lParam);
    }
}

void CFormView::OnInitialUpdate() {}

QAbstractScrollArea* CFormView::EnclosingScrollArea() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area;
    return nullptr;
}
void CFormView::OnShowWindow(bool) {}
LRESULT CFormView::OnSpiData(WPARAM, LPARAM) { return 0; }
LRESULT CFormView::OnWordSent(WPARAM, LPARAM) { return 0; }
LRESULT CFormView::OnMessage(UINT, WPARAM, LPARAM) { return 0; }

void CFormView::SetScrollingPage(QWidget* page)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

bool CFormView::event(QEvent* e)
{
    // When DispatchWindowMessage returns true the event counts as handled and QWidget::event never
    // sees it.
    if (DispatchWindowMessage(this, e))
        return true;
    return QWidget::event(e);
}

void CFormView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // One caption size for all the view's bit cells, also those added since it was last shown
    // (test-mode groups, more devices).
    const QList<CWrapBitCell*> cells = findChildren<CWrapBitCell*>();
    CWrapBitCell::ShareCaptionSize({cells.begin(), cells.end()});
    // Spontaneous show and hide events come from the window system, so OnShowWindow hears only
    // those the program causes.
    if (!e->spontaneous())
        OnShowWindow(true);
}

void CFormView::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        OnShowWindow(false);
}
