#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CColorStatic;

// Empty when the cell's caption, laid out as the cell paints it (a wrapping cell wrapped at its
// width, a plain one line for line), fits inside the cell's frame; otherwise what sticks out,
// for the failure message.
QString captionOverflow(const CColorStatic* cell);

class QSlider;
class QWidget;
class QRect;

// Where the controls `view` shows lie, in its coordinates: the box around its group boxes,
// lists, text boxes and the widgets that hold no others. Room beyond it is empty.
QRect filledRect(const QWidget* view);

// Empty when in every row of bit cells `view` shows (cells side by side in one parent) the
// cells are equally wide, give or take the pixel a row's width may not divide into, and draw
// their captions in one font; otherwise the rows that do not, for the failure message.
QStringList cellRowFaults(const QWidget* view);

// Empty when every bit cell `view` shows draws its caption in one size, and none in less than
// `smallest` points; otherwise the sizes drawn, each with the captions of a few of its cells.
QString captionSizeFaults(const QWidget* view, qreal smallest);

// Empty when each of `labels` (one per position of `slider`, the first at its minimum) stands
// under the slider, centred within a few pixels on the tick of its position as the style draws
// it, and `caption` stands left of the slider, level with it; otherwise what is out of place.
QString dutyScaleFaults(const QSlider* slider, const QStringList& labels, const QString& caption);

// Empty when every push button `view` shows draws its text on one line with at least
// `margin` pixels free beside it on either side inside the button's frame, and the buttons
// that stand side by side in one parent are equally high and a few pixels apart; otherwise the
// buttons that do not, for the failure message.
QStringList buttonFaults(const QWidget* view, int margin);

// Lets every layout take in what changed: until a pass hands on no layout request and moves
// none of `watched`.
void settleLayouts(const QList<QWidget*>& watched);
