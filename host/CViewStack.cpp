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
    if (!page)
        return {};
    QSize least = page->minimumSizeHint();
    // A page whose height follows its width gives, as its least height, the one at its
    // narrowest width, where its captions wrap the most. At the width it gets it needs only
    // what heightForWidth says, and the scroll area asks for that.
    if (page->hasHeightForWidth())
        least.setHeight(0);
    return least.expandedTo(page->minimumSize());
}

int CViewStack::heightForWidth(int width) const
{
    const QWidget* page = currentWidget();
    return page && page->hasHeightForWidth() ? page->heightForWidth(width) : -1;
}
