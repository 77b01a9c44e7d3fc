#include "CViewStack.h"

CViewStack::CViewStack(QWidget* parent) : QStackedWidget(parent)
{
    // A new page asks for its own room: the scroll area around the stack measures again.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize CViewStack::sizeHint() const
{
    const QWidget* page = currentWidget();
    return page ? page->sizeHint() : QSize();
}

QSize CViewStack::minimumSizeHint() const
{
    const QWidget* page = currentWidget();
    return page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize();
}

int CViewStack::heightForWidth(int width) const
{
    const QWidget* page = currentWidget();
    return page && page->hasHeightForWidth() ? page->heightForWidth(width) : -1;
}
