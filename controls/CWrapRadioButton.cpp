#include "CWrapRadioButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
} // namespace

CWrapRadioButton::CWrapRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    // A radio button keeps its text on one line, as wide and as high as that; this one may
    // narrow, and grows taller for the lines its text wraps into.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CWrapRadioButton::IndicatorWidth() const
{
    // All the one-line button takes beside its text.
    return sizeHint().width() - fontMetrics().horizontalAdvance(text());
}

int CWrapRadioButton::TextFlags(int width) const
{
    // Room for the whole text is one line, though the wrapping layout measures a pixel wider.
    return width >= fontMetrics().horizontalAdvance(text()) ? kTextFlags & ~Qt::TextWordWrap : kTextFlags;
}

QRect CWrapRadioButton::TextRect(int width) const
{
    return fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), QWIDGETSIZE_MAX), TextFlags(width), text());
}

QSize CWrapRadioButton::minimumSizeHint() const
{
    // The widest word on a line of its own; narrower, a word would be cut.
    int widest = 0;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    // The height is the one line's: a layout asks heightForWidth for the width it gives.
    return {std::min(sizeHint().width(), IndicatorWidth() + widest), sizeHint().height()};
}

bool CWrapRadioButton::hasHeightForWidth() const
{
    return true;
}

int CWrapRadioButton::heightForWidth(int width) const
{
    // The style's height for one line, and as many lines more as the text wraps into.
    return sizeHint().height() + std::max(0, TextRect(width - IndicatorWidth()).height() - fontMetrics().height());
}

void CWrapRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Indicator and first line where the style puts them for one line, the lines after it
    // below; all of it in the middle of a taller button, as a plain one stands.
    painter.translate(0, std::max(0, (height() - heightForWidth(width())) / 2));
    option.rect.setHeight(sizeHint().height());
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, this);
    const QRect line = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    // Wrapped at the width heightForWidth allows for.
    QRect room(line.left(), line.top() + (line.height() - fontMetrics().height()) / 2, width() - IndicatorWidth(), 0);
    room.setHeight(TextRect(room.width()).height());
    style()->drawItemText(&painter, room, TextFlags(room.width()), option.palette, isEnabled(), text(),
                          QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = room.adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool CWrapRadioButton::hitButton(const QPoint& pos) const
{
    // Every line of the text takes clicks, not only the first.
    return rect().contains(pos);
}
