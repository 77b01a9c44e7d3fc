/*
 * Draws a push button as a lamp whose look follows a current state, taken from a per-state table
 * of colours and icons. SetLedState is the one path that changes the state. When a flash timer id
 * is set, it re-arms a single-shot timer whose timeout calls EndFlash, which sets the rest state
 * through the same path. paintEvent reads the table entry for the current state, DrawBackground
 * paints the face, and sizeHint reserves room for the largest icon of any state.
 */
#include "CLedButton.h"

#include "ColorRef.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int kIconGap = 3; // between the icon and the caption's room
constexpr int kMargin = 3;  // around the caption in the size hint
} // namespace

CLedButton::CLedButton(QWidget* parent) : CLedButton(QString(), parent) {}

CLedButton::CLedButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // The table must hold every state before the colours are reset, because ResetStateColors fills
    // only the entries that exist.
    m_states.resize(std::size_t(m_nStateCount));
    ResetStateColors(false);
    m_flashTimer.setSingleShot(true);
    // One flash lasts one period: the lamp goes back to rest and the timer is not re-armed.
    connect(&m_flashTimer, &QTimer::timeout, this, &CLedButton::EndFlash);
}

CLedButton::~CLedButton() = default;

void CLedButton::SetLedState(int state)
{
    // The filter may redirect the request, so the comparison and range check below see its answer
    // rather than the caller's.
    if (m_pStateFilter)
        state = m_pStateFilter(state, m_nState, 0);
    if (state == m_nState)
        return;
    if (ValidState(state))
        m_nState = state;
    // Stopping first means each change starts a full period again; entering the rest state leaves
    // the timer stopped.
    if (m_nTimerId != 0) {
        m_flashTimer.stop();
        if (m_nState != m_nRestState)
            m_flashTimer.start(int(m_nFlashMs));
    }
    update();
}

void CLedButton::EndFlash()
{
    if (m_nTimerId != 0)
        SetLedState(m_nRestState);
}

bool CLedButton::SetStateIcon(int state, const QIcon& icon)
{
    if (!ValidState(state))
        return false;
    ClearStateIcon(state);
    if (icon.isNull())
        return true;
    // The icon's own size, as it was made; an icon that cannot tell it is not used.
    QSize size;
    // The largest size by area is kept; an icon that lists no sizes leaves size invalid, which
    // counts as empty.
    for (const QSize& s : icon.availableSizes())
        if (s.width() * s.height() > size.width() * size.height())
            size = s;
    if (size.isEmpty())
        return false;
    LedData& data = m_states[std::size_t(state)];
    data.hIcon = icon;
    data.cxIcon = size.width();
    data.cyIcon = size.height();
    updateGeometry();
    return true;
}

void CLedButton::ClearStateIcon(int state)
{
    if (!ValidState(state))
        return;
    LedData& data = m_states[std::size_t(state)];
    data.hIcon = QIcon();
    data.cxIcon = 0;
    data.cyIcon = 0;
}

void CLedButton::SetStateColors(int state, std::uint32_t textColorRef, std::uint32_t faceColorRef)
{
    if (!ValidState(state))
        return;
    m_states[std::size_t(state)].crText = fromColorRef(textColorRef);
    m_states[std::size_t(state)].crFace = fromColorRef(faceColorRef);
    if (state == m_nState)
        update();
}

void CLedButton::ResetStateColors(bool repaint)
{
    for (LedData& data : m_states) {
        data.crText = palette().color(QPalette::ButtonText);
        data.crFace = palette().color(QPalette::Button);
    }
    if (repaint)
        update();
}

void CLedButton::SetLeftText(bool leftText)
{
    m_leftText = leftText;
    update();
}

void CLedButton::SetTextAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped because paintEvent always centres the caption vertically.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void CLedButton::DrawBackground(QPainter& painter, const QRect& rect)
{
    const QColor face = ValidState(m_nState) ? m_states[std::size_t(m_nState)].crFace : palette().color(QPalette::Button);
    painter.fillRect(rect, face);
}

void CLedButton::paintEvent(QPaintEvent*)
{
    const bool disabled = !isEnabled();
    QPainter painter(this);
    const QRect rect = this->rect();
    DrawBackground(painter, rect);

    const LedData none{palette().color(QPalette::ButtonText), QColor(), QIcon(), 0, 0};
    const LedData& data = ValidState(m_nState) ? m_states[std::size_t(m_nState)] : none;

    // The caption's room always leaves out the icon's width plus kIconGap, even when the state has
    // no icon. On a 100-pixel-wide button with a 16-pixel icon, leftText puts the icon at x 84 and
    // ends the text at x 80; otherwise the text starts at x 19.
    QRect textRect = rect;
    int iconX = rect.left();
    if (m_leftText) {
        iconX = rect.right() + 1 - data.cxIcon;
        textRect.setRight(iconX - 1 - kIconGap);
    } else {
        textRect.setLeft(rect.left() + data.cxIcon + kIconGap);
    }

    if (!data.hIcon.isNull()) {
        const QRect iconRect(iconX, rect.top() + (rect.height() - data.cyIcon) / 2, data.cxIcon, data.cyIcon);
        data.hIcon.paint(&painter, iconRect, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
    }

    const QString caption = text();
    if (caption.isEmpty())
        return;
    const int flags = int(m_alignment) | Qt::AlignVCenter | Qt::TextWordWrap;
    painter.setFont(font());
    if (disabled) {
        // Engraved: a light copy one pixel down and right, the dark text over it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), flags, caption);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(textRect, flags, caption);
    } else {
        painter.setPen(data.crText);
        painter.drawText(textRect, flags, caption);
    }
}

void CLedButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Colours the owner gave the states give way to the new system colours.
    if (event->type() == QEvent::PaletteChange)
        ResetStateColors(true);
}

QSize CLedButton::sizeHint() const
{
    int iconW = 0;
    int iconH = 0;
    // The largest icon of all states is reserved, so a change of state never changes the hint. A
    // 16x16 icon and a 40x14 caption give 65 by 22, raised to the plain button's height if that is
    // more.
    for (const LedData& data : m_states) {
        iconW = std::max(iconW, data.cxIcon);
        iconH = std::max(iconH, data.cyIcon);
    }
    const QRect textSize = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text());
    const int width = iconW + kIconGap + textSize.width() + 2 * kMargin;
    const int height = std::max(iconH, textSize.height()) + 2 * kMargin;
    return QSize(width, std::max(height, QPushButton::sizeHint().height())).expandedTo(QSize(16, 16));
}

QSize CLedButton::minimumSizeHint() const
{
    // The lamp never asks to be laid out smaller than its full caption and icon.
    return sizeHint();
}
