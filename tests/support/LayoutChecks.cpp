/*
 * Checks over a laid-out widget tree that tests turn into failure messages: each check returns
 * empty when the layout keeps its rule and otherwise text naming what breaks it. The cell checks
 * share captionFont, so a wrapping cell is judged by the font it really paints in. The slider
 * check finds its labels with labelShowing and measures them with textIn, both in the slider's own
 * coordinates. filledRect recurses through children with addFilled. settleLayouts is the step to
 * run before any of them, so that they read geometry the layouts have finished moving.
 */
#include "LayoutChecks.h"

#include "CColorStatic.h"
#include "CWrapBitCell.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {
// Pixels the slider scale's label centres and edges may stray from where dutyScaleFaults expects
// them.
constexpr int kTolerance = 3; // pixels

// The label showing `text` in the window of `near`; null when there is none.
const QLabel* labelShowing(const QWidget* near, const QString& text)
{
    // Searches the whole window, not just the slider's parent, and returns the first visible match
    // in findChildren order, so of two labels with one text only the first found is checked.
    for (const QLabel* label : near->window()->findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(near->window()))
            return label;
    return nullptr;
}

// Where the label's text stands, in `slider`'s coordinates.
QRect textIn(const QSlider* slider, const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    // Measures the drawn text rather than the label: a text-sized box placed in the contents rect
    // by the label's alignment. For example, 40 pixels of text centred in a 100-pixel contents
    // rect starts at 30.
    const QRect text = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                           QSize(metrics.horizontalAdvance(label->text()), metrics.height()),
                                           label->contentsRect());
    const QWidget* window = slider->window();
    // The label's origin goes up to the window and back down into the slider, which works whatever
    // widgets lie between the two.
    return text.translated(slider->mapFrom(window, label->mapTo(window, QPoint(0, 0))));
}

// The font the cell draws its caption in.
QFont captionFont(const CColorStatic* cell)
{
    const auto* wrapping = qobject_cast<const CWrapBitCell*>(cell);
    // A wrapping cell may shrink its caption font, so its own caption font is compared rather than
    // the widget's font.
    return wrapping ? wrapping->CaptionFont() : cell->font();
}

// Adds to `filled` the whole rectangle of each visible child that holds no visible child widgets
// of its own, or is a group box or scroll area, and descends into the rest. Uniting with the empty
// starting QRect just yields the other rectangle.
void addFilled(const QWidget* view, const QWidget* parent, QRect& filled)
{
    for (const QObject* child : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // Top-level windows and widgets hidden within `view` take no room in it.
        if (!w || w->isWindow() || !w->isVisibleTo(view))
            continue;
        bool holdsOthers = false;
        for (const QObject* inner : w->children())
            if (const auto* iw = qobject_cast<const QWidget*>(inner); iw && !iw->isWindow() && iw->isVisibleTo(view))
                holdsOthers = true;
        // A box or a list is a control as a whole, however little of it its children take.
        if (!holdsOthers || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w))
            filled |= QRect(w->mapTo(view, QPoint(0, 0)), w->size());
        else
            addFilled(view, w, filled);
    }
}
} // namespace

QRect filledRect(const QWidget* view)
{
    QRect filled;
    // Stays an empty QRect when `view` shows no child widgets.
    addFilled(view, view, filled);
    return filled;
}

QStringList cellRowFaults(const QWidget* view)
{
    // A row is the cells of one parent with the same top edge, so a cell one pixel higher or lower
    // than the others forms a row of its own and is never compared with them.
    std::map<std::pair<const QWidget*, int>, std::vector<const CColorStatic*>> rows;
    for (const CColorStatic* cell : view->findChildren<CColorStatic*>())
        if (cell->isVisibleTo(view))
            rows[{cell->parentWidget(), cell->y()}].push_back(cell);
    QStringList faults;
    for (const auto& [where, cells] : rows) {
        const CColorStatic* first = cells.front();
        int narrowest = first->width();
        int widest = narrowest;
        bool oneFont = true;
        for (const CColorStatic* cell : cells) {
            narrowest = std::min(narrowest, cell->width());
            widest = std::max(widest, cell->width());
            oneFont = oneFont && captionFont(cell) == captionFont(first);
        }
        // One pixel of spread passes, since a width may not divide evenly: 100 pixels over three
        // cells gives 33, 33 and 34.
        if (widest - narrowest > 1 || !oneFont) {
            QStringList cellsSeen;
            for (const CColorStatic* cell : cells)
                cellsSeen << QStringLiteral("\"%1\" %2px %3pt")
                                 .arg(QString(cell->ShownText()).replace(QLatin1Char('\n'), QLatin1Char('|')))
                                 .arg(cell->width())
                                 .arg(captionFont(cell).pointSizeF());
            faults << QStringLiteral("row at y %1 in %2: %3")
                          .arg(where.second)
                          .arg(where.first->objectName(), cellsSeen.join(QStringLiteral(", ")));
        }
    }
    return faults;
}

QString captionSizeFaults(const QWidget* view, qreal smallest)
{
    // Keyed by point size, so the message lists the smallest size first.
    std::map<qreal, QStringList> bySize;
    for (const CColorStatic* cell : view->findChildren<CColorStatic*>())
        if (cell->isVisibleTo(view) && !cell->ShownText().isEmpty())
            bySize[captionFont(cell).pointSizeF()] << QString(cell->ShownText()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Passes when no cell shows a caption, or when exactly one size is drawn and it is at least
    // `smallest`; two sizes fail even if both are large enough.
    if (bySize.empty() || (bySize.size() == 1 && bySize.begin()->first >= smallest))
        return {};
    QStringList sizes;
    for (const auto& [size, captions] : bySize)
        sizes << QStringLiteral("%1 pt (%2 cells: \"%3\"...)").arg(size).arg(captions.size()).arg(captions.mid(0, 3).join(QStringLiteral("\", \"")));
    return sizes.join(QStringLiteral("; "));
}

QStringList buttonFaults(const QWidget* view, int margin)
{
    QStringList faults;
    std::map<const QWidget*, std::vector<const QPushButton*>> byParent;
    for (const QPushButton* button : view->findChildren<QPushButton*>()) {
        // Buttons without text take part in neither the width check nor the pairing below.
        if (!button->isVisibleTo(view) || button->text().isEmpty())
            continue;
        byParent[button->parentWidget()].push_back(button);
        const QString text = button->text();
        // A button whose text spans several lines is reported and not measured for width.
        if (text.contains(QLatin1Char('\n'))) {
            faults << QStringLiteral("\"%1\" on %2 lines").arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')))
                                                          .arg(text.count(QLatin1Char('\n')) + 1);
            continue;
        }
        // Where the style draws the text: the button less its frame.
        QStyleOptionButton option;
        // The default and auto-default features are copied because the style may size the contents
        // rect by them.
        option.initFrom(button);
        option.text = text;
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The '&' mnemonic markers are not drawn, so they are removed before measuring.
        const int textWidth = button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
        if (room.width() < textWidth + 2 * margin)
            faults << QStringLiteral("\"%1\" %2 pixels wide in %3").arg(text).arg(textWidth).arg(room.width());
    }
    // Less room than this between two buttons of a line reads as one button.
    constexpr int kLeastGap = 4;
    for (const auto& [parent, buttons] : byParent)
        for (const QPushButton* a : buttons)
            for (const QPushButton* b : buttons) {
                // Comparing pointers makes each unordered pair come up once and never a button
                // with itself; buttons whose vertical spans overlap at all count as standing on
                // one line.
                if (a >= b || a->y() >= b->y() + b->height() || b->y() >= a->y() + a->height())
                    continue;
                if (a->height() != b->height())
                    faults << QStringLiteral("\"%1\" %2 pixels high beside \"%3\" %4 high")
                                  .arg(a->text()).arg(a->height()).arg(b->text()).arg(b->height());
                // Works for either order; geometry().right() is x plus width minus one, so the
                // extra one makes this the free pixels between them. Button a at x 0 and 80 wide
                // ends at 79; b at x 84 leaves 84 - 79 - 1 = 4, which just passes. Overlapping
                // buttons give a negative gap.
                const int gap = std::max(b->x() - a->geometry().right(), a->x() - b->geometry().right()) - 1;
                if (gap < kLeastGap)
                    faults << QStringLiteral("\"%1\" %2 pixels from \"%3\"").arg(a->text()).arg(gap).arg(b->text());
            }
    return faults;
}

QString captionOverflow(const CColorStatic* cell)
{
    const QString& shown = cell->ShownText();
    if (shown.isEmpty())
        return {};
    // The frame is excluded, so a caption must fit inside it, not merely inside the widget.
    const QRect room = cell->contentsRect();
    // Laid out as the cell paints it: a wrapping cell wraps (and may shrink its font), a plain
    // one keeps its lines as given.
    const auto* wrapping = qobject_cast<const CWrapBitCell*>(cell);
    const QRect text = wrapping ? wrapping->CaptionRect(room)
                                : QFontMetrics(cell->font()).boundingRect(room, Qt::AlignCenter, shown);
    // The caption passes only when its rectangle lies wholly inside the room; a single pixel
    // outside fails.
    if (room.contains(text))
        return {};
    return QStringLiteral("\"%1\" needs %2x%3 in %4x%5")
        .arg(QString(shown).replace(QLatin1Char('\n'), QLatin1Char('|')), QString::number(text.width()), QString::number(text.height()),
             QString::number(room.width()), QString::number(room.height()));
}

QString dutyScaleFaults(const QSlider* slider, const QStringList& labels, const QString& caption)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // The handle's length: its centre travels over the width less this length, starting half a
    // length in.
    const int length = slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider);
    QStringList faults;
    for (int position = 0; position < labels.size(); ++position) {
        const QLabel* label = labelShowing(slider, labels[position]);
        if (!label) {
            faults << QStringLiteral("no label \"%1\"").arg(labels[position]);
            continue;
        }
        // Label i stands for value minimum + i. With minimum 0, maximum 4, width 210 and a handle
        // 10 long, the span is 200; position 2 maps to 100, and the tick lies at 100 + 5 = 105.
        const int tick = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(),
                                                         slider->minimum() + position, slider->width() - length) +
                         length / 2;
        const QRect text = textIn(slider, label);
        const int centre = text.left() + text.width() / 2;
        if (std::abs(centre - tick) > kTolerance)
            faults << QStringLiteral("\"%1\" centred at %2, its tick at %3").arg(labels[position]).arg(centre).arg(tick);
        // The text's top may reach at most kTolerance pixels above the slider's bottom edge.
        if (text.top() < slider->height() - kTolerance)
            faults << QStringLiteral("\"%1\" not under the slider").arg(labels[position]);
    }
    if (const QLabel* label = labelShowing(slider, caption)) {
        const QRect text = textIn(slider, label);
        const int middle = text.top() + text.height() / 2;
        // The caption's vertical middle must be within kTolerance of the slider's middle, and its
        // right edge at or left of the slider's x 0.
        if (std::abs(middle - slider->height() / 2) > kTolerance || text.right() > 0)
            faults << QStringLiteral("\"%1\" at (%2, %3), not left of the slider and level with it")
                          .arg(caption).arg(text.left()).arg(text.top());
    } else {
        faults << QStringLiteral("no caption \"%1\"").arg(caption);
    }
    return faults.join(QStringLiteral("; "));
}

void settleLayouts(const QList<QWidget*>& watched)
{
    // A change of size travels up one widget per layout request, and the request that moves
    // nothing watched (a scroll area's, say) may hand on one that does: settled is a pass that
    // delivers no request and moves nothing.
    struct RequestCount : QObject
    {
        int delivered = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest)
                ++delivered;
            return false;
        }
    } requests;
    // Installed on the application, so every LayoutRequest delivered to any object is counted; the
    // filter returns false, so none is swallowed.
    QCoreApplication::instance()->installEventFilter(&requests);
    auto geometries = [&] {
        std::vector<QRect> all;
        for (const QWidget* widget : watched)
            all.push_back(widget->geometry());
        return all;
    };
    // Gives up after 50 passes even if still moving; the first pass never ends the loop, so at
    // least two passes run.
    for (int pass = 0; pass < 50; ++pass) {
        const std::vector<QRect> before = geometries();
        const int delivered = requests.delivered;
        // Pending layout requests are delivered first, then the other events they posted, such as
        // moves and resizes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // Settled only when a whole pass both delivered no layout request and left every watched
        // geometry as it was.
        if (pass > 0 && geometries() == before && requests.delivered == delivered)
            break;
    }
    // Removed before `requests` goes out of scope, so the application never holds a dangling
    // filter.
    QCoreApplication::instance()->removeEventFilter(&requests);
}
