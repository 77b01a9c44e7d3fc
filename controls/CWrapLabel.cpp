/*
 * Keeps word wrap on but prefers one line: the width hint is the wider of the plain wrapped hint
 * and the unwrapped text.
 */
#include "CWrapLabel.h"

#include <QFontMetrics>

#include <algorithm>

CWrapLabel::CWrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

QSize CWrapLabel::sizeHint() const
{
    const QSize wrapped = QLabel::sizeHint();
    // Frame and contents margins, plus the label margin on both sides.
    const int frame = width() - contentsRect().width() + 2 * margin();
    const int oneLine = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text()).width() + frame;
    const int w = std::max(wrapped.width(), oneLine);
    return {w, heightForWidth(w)};
}
