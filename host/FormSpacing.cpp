#include "FormSpacing.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kTightest = 2; // pixels between controls, and round a box's contents

// What a layout had before it was first tightened, kept on the layout itself.
const char* const kUsualSpacing = "usualVerticalSpacing";
const char* const kUsualMargins = "usualVerticalMargins";

bool vertical(const QBoxLayout* box)
{
    return box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
}

// The room between lines of `layout`; -1 when it has none to give (a row side by side).
int verticalSpacing(const QLayout* layout)
{
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout))
        return grid->verticalSpacing();
    if (const auto* form = qobject_cast<const QFormLayout*>(layout))
        return form->verticalSpacing();
    if (const auto* box = qobject_cast<const QBoxLayout*>(layout))
        return vertical(box) ? box->spacing() : -1;
    return -1;
}

void setVerticalSpacing(QLayout* layout, int spacing)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->setVerticalSpacing(spacing);
    else if (auto* form = qobject_cast<QFormLayout*>(layout))
        form->setVerticalSpacing(spacing);
    else
        layout->setSpacing(spacing);
}

bool spaced(const QLayout* layout)
{
    return qobject_cast<const QBoxLayout*>(layout) || qobject_cast<const QGridLayout*>(layout) ||
           qobject_cast<const QFormLayout*>(layout);
}

int tighter(int usual, int steps)
{
    return usual <= kTightest ? usual : std::max(kTightest, usual - steps);
}

// Layouts cache their items' sizes until a layout request has gone round the event loop; a
// fresh answer now needs every layout of the form, and the size every widget holding a changed
// one gives its parent, recomputed.
void forgetSizes(QWidget* form, const QList<QLayout*>& changed)
{
    for (QLayout* layout : form->findChildren<QLayout*>())
        layout->invalidate();
    for (QLayout* layout : changed)
        for (QWidget* w = layout->parentWidget(); w && w != form; w = w->parentWidget())
            w->updateGeometry();
}

// The room side by side that `spacing` (-1: the style's choice) comes to in `layout`; -1 where
// the style chooses it by the kinds of control side by side.
int horizontalRoom(const QLayout* layout, int spacing)
{
    const QWidget* owner = layout->parentWidget();
    if (spacing >= 0 || !owner)
        return spacing;
    return owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner);
}

// A layout that was never given its spacing takes its parent layout's: the room beside the
// buttons of a line, or between boxes side by side, would shrink with the room between the
// lines round them. Such spacing is fixed at what it is before anything is tightened; -1 for
// a layout with no room side by side to keep (a column).
int horizontalSpacing(const QLayout* layout)
{
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout))
        return horizontalRoom(grid, grid->horizontalSpacing());
    if (const auto* form = qobject_cast<const QFormLayout*>(layout))
        return horizontalRoom(form, form->horizontalSpacing());
    if (const auto* box = qobject_cast<const QBoxLayout*>(layout); box && !vertical(box))
        return horizontalRoom(box, box->spacing());
    return -1;
}

void setHorizontalSpacing(QLayout* layout, int spacing)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->setHorizontalSpacing(spacing);
    else if (auto* form = qobject_cast<QFormLayout*>(layout))
        form->setHorizontalSpacing(spacing);
    else if (auto* box = qobject_cast<QBoxLayout*>(layout); box && !vertical(box))
        box->setSpacing(spacing);
}
} // namespace

int FormSpacing::NeededHeight(QWidget* form, int width)
{
    int need = form->hasHeightForWidth() ? form->heightForWidth(width) : form->minimumSizeHint().height();
    return std::max(need, form->minimumHeight());
}

void FormSpacing::Tighten(QWidget* form, int steps)
{
    const QList<QLayout*> layouts = form->findChildren<QLayout*>();
    // What every layout has before any is tightened, all taken before anything changes: a
    // layout that was never given its spacing takes its parent layout's, which would be the
    // tightened one if that parent came first, and its usual spacing would stay too tight.
    if (steps > 0) {
        QList<std::pair<QLayout*, int>> horizontal;
        for (QLayout* layout : layouts) {
            if (!spaced(layout) || layout->property(kUsualMargins).isValid())
                continue;
            const QMargins m = layout->contentsMargins();
            layout->setProperty(kUsualMargins, QPoint(m.top(), m.bottom()));
            layout->setProperty(kUsualSpacing, verticalSpacing(layout));
            horizontal.append({layout, horizontalSpacing(layout)});
        }
        for (const auto& [layout, spacing] : horizontal)
            setHorizontalSpacing(layout, spacing);
    }
    QList<QLayout*> changed;
    for (QLayout* layout : layouts) {
        if (!spaced(layout))
            continue;
        const QVariant usualSpacing = layout->property(kUsualSpacing);
        const QVariant usualMargins = layout->property(kUsualMargins);
        if (!usualMargins.isValid())
            continue; // never tightened
        bool change = false;
        const int spacing = usualSpacing.toInt();
        if (spacing >= 0 && verticalSpacing(layout) != tighter(spacing, steps)) {
            setVerticalSpacing(layout, tighter(spacing, steps));
            change = true;
        }
        const QPoint margins = usualMargins.toPoint();
        QMargins m = layout->contentsMargins();
        if (m.top() != tighter(margins.x(), steps) || m.bottom() != tighter(margins.y(), steps)) {
            m.setTop(tighter(margins.x(), steps));
            m.setBottom(tighter(margins.y(), steps));
            layout->setContentsMargins(m);
            change = true;
        }
        if (change)
            changed << layout;
    }
    if (!changed.isEmpty())
        forgetSizes(form, changed);
}

int FormSpacing::FitHeight(QWidget* form, int width, int height, int most)
{
    // A step takes a pixel from each gap and margin that still has more than the least, so
    // a step never frees more height than the one before it: what the steps measured so far
    // freed on average tells how many more are needed at least, and the steps in between are
    // not measured.
    Tighten(form, 0);
    const int usual = NeededHeight(form, width);
    int steps = 0;
    int need = usual;
    while (steps == 0 || need > height) {
        int next = steps + 1;
        if (steps > 0) {
            const int freed = usual - need;
            if (freed <= 0)
                break; // nothing to take: no step ever frees any
            next = steps + int((qint64(need - height) * steps + freed - 1) / freed);
        }
        if (next > most)
            break;
        steps = next;
        Tighten(form, steps);
        need = NeededHeight(form, width);
    }
    if (steps > 0 && need <= height)
        return steps;
    Tighten(form, 0);
    return 0;
}
