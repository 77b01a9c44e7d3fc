#include "CWrapRadioButton.h"

#include <QEvent>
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

CWrapRadioButton::Measures& CWrapRadioButton::Measured() const
{
    // setText() is not virtual and sends no event: a new text is told by comparing it.
    if (!m_measures.valid || m_measures.text != text() || m_measures.font != font()) {
        m_measures = Measures{};
        m_measures.valid = true;
        m_measures.text = text();
        m_measures.font = font();
        const QFontMetrics metrics = fontMetrics();
        m_measures.oneLine = metrics.horizontalAdvance(m_measures.text);
        m_measures.lineHeight = metrics.height();
    }
    return m_measures;
}

int CWrapRadioButton::IndicatorWidth() const
{
    // All the one-line button takes beside its text.
    return sizeHint().width() - Measured().oneLine;
}

int CWrapRadioButton::TextFlags(int width) const
{
    // Room for the whole text is one line, though the wrapping layout measures a pixel wider.
    return width >= Measured().oneLine ? kTextFlags & ~Qt::TextWordWrap : kTextFlags;
}

int CWrapRadioButton::TextHeight(int width) const
{
    // A window dragged to another size asks at many widths; those of the last few passes are
    // the ones asked for again.
    constexpr std::size_t kKept = 256;
    std::map<int, int>& heights = Measured().heights;
    if (heights.size() >= kKept)
        heights.clear();
    // Any room for the whole line lays it out alike.
    const int room = std::min(width, m_measures.oneLine);
    auto [at, added] = heights.try_emplace(room, 0);
    if (added)
        at->second = fontMetrics()
                         .boundingRect(QRect(0, 0, std::max(room, 1), QWIDGETSIZE_MAX), TextFlags(room), m_measures.text)
                         .height();
    return at->second;
}

QSize CWrapRadioButton::minimumSizeHint() const
{
    // The widest word on a line of its own; narrower, a word would be cut.
    int& widest = Measured().widestWord;
    if (widest < 0) {
        widest = 0;
        for (const QString& word : m_measures.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    }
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
    return sizeHint().height() + std::max(0, TextHeight(width - IndicatorWidth()) - Measured().lineHeight);
}

void CWrapRadioButton::changeEvent(QEvent* event)
{
    // Another style may give the text another font.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        m_measures = Measures{};
    QRadioButton::changeEvent(event);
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
    QRect room(line.left(), line.top() + (line.height() - Measured().lineHeight) / 2, width() - IndicatorWidth(), 0);
    room.setHeight(TextHeight(room.width()));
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
