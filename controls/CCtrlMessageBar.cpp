/*
 * Attach records the bar in a dynamic property of the widget, watches it with an event filter and
 * creates the strip as its child. Every setter that changes the height goes through fitAttached,
 * which grows the widget when asked and then calls relayout. relayout measures the height, places
 * the strip and the close glyph, decides the tool tip and pushes the widget's contents down by the
 * height. The strip draws from the bar's fields and sends mouse presses and moves back to press
 * and hover, which hide the bar, run the callback or open the "Hide" menu.
 */
#include "CCtrlMessageBar.h"

#include "ColorRef.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Name of the widget property that holds the bar's pointer; fromWidget reads it, so each widget
// carries at most one bar.
const char* const kInstanceProperty = "CtrlMessageBarInstance";
const QString kCloseGlyph = QStringLiteral("\u00D7");
} // namespace

// The child strip that draws the bar at the top of the attached widget.
class MessageBarStrip : public QWidget
{
public:
    // The strip only draws and forwards mouse input; all its state lives in the bar, which is why
    // CCtrlMessageBar names it a friend.
    MessageBarStrip(CCtrlMessageBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar)
    {
        setObjectName(QStringLiteral("CtrlMessageBarStrip"));
        // Hover and mouse tracking deliver moves without a pressed button, so the highlight can
        // follow the pointer on and off the close glyph.
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const CCtrlMessageBar& b = *m_bar;
        QPainter p(this);
        const QPalette& pal = palette();
        const bool hl = b.m_highlighted;
        const std::uint32_t bk = hl ? b.m_hlBk : b.m_bk;
        const std::uint32_t fg = hl ? b.m_hlText : b.m_textColor;
        // kSystemColor picks the palette's tool-tip colours, or its highlight colours while
        // highlighted; any other value is a 0x00BBGGRR colour.
        p.fillRect(rect(), bk == CCtrlMessageBar::kSystemColor
                               ? pal.color(hl ? QPalette::Highlight : QPalette::ToolTipBase)
                               : fromColorRef(bk));
        p.setPen(fg == CCtrlMessageBar::kSystemColor
                     ? pal.color(hl ? QPalette::HighlightedText : QPalette::ToolTipText)
                     : fromColorRef(fg));
        // An image index outside the list draws no image, and measureHeight and textRect leave no
        // room for one either.
        if (b.m_imageIndex >= 0 && b.m_imageIndex < b.m_images.size()) {
            const QPixmap& image = b.m_images[b.m_imageIndex];
            p.drawPixmap(2, (height() - image.height()) / 2, image);
        }
        if (b.m_closeButton) {
            p.setFont(b.glyphFont());
            p.drawText(b.m_closeRect, Qt::AlignCenter, kCloseGlyph);
        }
        p.setFont(b.textFont());
        const QRect area = b.textRect();
        if (b.m_multiLine) {
            p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, b.m_text);
        } else {
            // One line is cut with an ellipsis to the text area's width; relayout sets the whole
            // text as the tool tip in that case.
            const QString shown = QFontMetrics(b.textFont()).elidedText(b.m_text, Qt::ElideRight, area.width());
            p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        // Positions are in strip coordinates, the same ones m_closeRect uses.
        m_bar->press(event->button(), event->position().toPoint(), event->globalPosition().toPoint());
    }

    // Highlighted while the mouse is on the bar itself; the close glyph is not part of it.
    void enterEvent(QEnterEvent* event) override { m_bar->hover(event->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* event) override { m_bar->hover(event->position().toPoint()); }
    void leaveEvent(QEvent*) override { m_bar->setHighlighted(false); }

private:
    CCtrlMessageBar* m_bar;
};

CCtrlMessageBar::CCtrlMessageBar(QObject* parent) : QObject(parent) {}

CCtrlMessageBar::~CCtrlMessageBar()
{
    detach();
}

bool CCtrlMessageBar::Attach(QWidget* widget)
{
    // fromWidget returning a bar means the widget's property already names one, so a second bar is
    // refused.
    if (!widget || m_attached || fromWidget(widget))
        return false;
    m_attached = widget;
    // Saved so detach can restore them; applyMargins always adds the bar's height to these, not to
    // the current margins.
    m_originalMargins = widget->contentsMargins();
    widget->setProperty(kInstanceProperty, QVariant::fromValue<void*>(this));
    widget->installEventFilter(this);
    m_strip = new MessageBarStrip(this, widget);
    relayout();
    return true;
}

void CCtrlMessageBar::detach()
{
    if (!m_attached)
        return;
    m_attached->removeEventFilter(this);
    m_attached->setProperty(kInstanceProperty, QVariant());
    m_attached->setContentsMargins(m_originalMargins);
    // The strip is the widget's child, so it is deleted here and not left behind on a widget that
    // outlives the bar.
    delete m_strip.data();
    m_attached = nullptr;
}

QWidget* CCtrlMessageBar::barWidget() const
{
    return m_strip;
}

CCtrlMessageBar* CCtrlMessageBar::fromWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return static_cast<CCtrlMessageBar*>(widget->property(kInstanceProperty).value<void*>());
}

int CCtrlMessageBar::QueryHeight(const QWidget* widget)
{
    const CCtrlMessageBar* bar = fromWidget(widget);
    return bar ? bar->Height() : 0;
}

void CCtrlMessageBar::SetMessage(const QString& text, int imageIndex, bool show)
{
    m_text = text;
    m_imageIndex = imageIndex;
    ShowBar(show);
}

void CCtrlMessageBar::SetColors(std::uint32_t background, std::uint32_t text, std::uint32_t highlightBackground,
                                std::uint32_t highlightText)
{
    m_bk = background;
    m_textColor = text;
    m_hlBk = highlightBackground;
    m_hlText = highlightText;
    if (m_strip)
        m_strip->update();
}

void CCtrlMessageBar::ShowBar(bool show)
{
    // Without a widget only the wish is stored; Attach's relayout uses it later.
    if (!m_attached) {
        m_visible = show;
        return;
    }
    m_visible = show;
    fitAttached();
}

void CCtrlMessageBar::fitAttached()
{
    if (!m_attached)
        return;
    // Measure the new height before resizing, so the widget grows by what the bar will take,
    // and shrinks by what it grew (the bar's height may have changed meanwhile, e.g. wrapped).
    if (m_resizeAttached) {
        // Example: hidden, m_grownBy 0; shown at 24 px the widget grows by 24; hidden again the
        // height is 0 and it shrinks by 24.
        const int newHeight = measureHeight();
        if (newHeight != m_grownBy)
            m_attached->resize(m_attached->width(), m_attached->height() + newHeight - m_grownBy);
        m_grownBy = newHeight;
    }
    relayout();
}

QFont CCtrlMessageBar::textFont() const
{
    QFont font = QApplication::font();
    font.setPointSize(12);
    return font;
}

QFont CCtrlMessageBar::glyphFont() const
{
    QFont font = QApplication::font();
    font.setPointSize(9);
    return font;
}

int CCtrlMessageBar::measureHeight() const
{
    // Zero height hides the strip in relayout and removes the added top margin.
    if (!m_attached || !m_visible || m_text.isEmpty())
        return 0;
    // Without an image the text is indented 30 px.
    int indent = 30;
    int minimum = 0;
    if (m_imageIndex >= 0 && m_imageIndex < m_images.size()) {
        indent = m_images[m_imageIndex].width() + 6;
        minimum = m_images[m_imageIndex].height() + 2;
    }
    if (m_closeButton) {
        // With no image and a glyph 8 px wide and 14 high, indent becomes 42 and minimum 16; a 20
        // px line then gives 22, and the bar is 24 px high.
        const QRect glyph = QFontMetrics(glyphFont()).boundingRect(kCloseGlyph);
        indent += glyph.width() + 4;
        minimum = qMax(minimum, glyph.height() + 2);
    }
    const QFontMetrics fm(textFont());
    // At least 1 px, so wrapping never gets a zero or negative width on a narrow widget.
    const int width = qMax(1, m_attached->width() - indent);
    const int textHeight = m_multiLine
                               ? fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, m_text).height()
                               : fm.height();
    minimum = qMax(minimum, textHeight + 2);
    return minimum + 2;
}

QRect CCtrlMessageBar::textRect() const
{
    if (!m_strip)
        return {};
    int left = 0;
    if (m_imageIndex >= 0 && m_imageIndex < m_images.size())
        left = m_images[m_imageIndex].width() + 4;
    int right = m_strip->width();
    if (m_closeButton)
        right = m_closeRect.left();
    return QRect(left, 0, qMax(0, right - left), m_strip->height());
}

void CCtrlMessageBar::relayout()
{
    if (!m_attached || !m_strip)
        return;
    m_height = measureHeight();
    const int width = m_attached->width();
    m_strip->setGeometry(0, 0, width, m_height);
    if (m_closeButton) {
        const QRect glyph = QFontMetrics(glyphFont()).boundingRect(kCloseGlyph);
        const int w = glyph.width() + 4;
        // The glyph's box sits 2 px from the right edge and spans the whole bar height.
        m_closeRect = QRect(width - w - 2, 0, w, m_height);
    } else {
        m_closeRect = QRect();
    }
    // Whether the single line had to be shortened decides the tool tip with the whole text.
    m_textTruncated = false;
    if (m_height > 0 && !m_multiLine) {
        const QFontMetrics fm(textFont());
        // textRect reads m_closeRect, which must already be set above for this width.
        m_textTruncated = fm.horizontalAdvance(m_text) > textRect().width();
    }
    m_strip->setToolTip(m_textTruncated ? m_text : QString());
    applyMargins();
    m_strip->setVisible(m_height > 0);
    if (m_height > 0)
        m_strip->raise();
    m_strip->update();
}

void CCtrlMessageBar::applyMargins()
{
    QMargins margins = m_originalMargins;
    margins.setTop(margins.top() + m_height);
    // Set only on a change, so a relayout that alters nothing leaves the widget's margins
    // untouched.
    if (m_attached->contentsMargins() != margins)
        m_attached->setContentsMargins(margins);
}

bool CCtrlMessageBar::eventFilter(QObject* watched, QEvent* event)
{
    // Width, visibility and font all change the wrapped height and the strip's width, so each
    // triggers a full relayout.
    if (watched == m_attached && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                  event->type() == QEvent::FontChange))
        relayout();
    return QObject::eventFilter(watched, event);
}

void CCtrlMessageBar::hover(const QPoint& pos)
{
    // Over the close glyph the highlight goes off.
    setHighlighted(!(m_closeButton && m_closeRect.contains(pos)));
}

void CCtrlMessageBar::setHighlighted(bool on)
{
    // With hover highlight off, any request becomes "off", which still clears a highlight already
    // shown.
    if (!m_hoverHighlight)
        on = false;
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    if (m_strip)
        m_strip->update();
}

QMenu* CCtrlMessageBar::CreateMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* hide = menu->addAction(QStringLiteral("Hide"));
    connect(hide, &QAction::triggered, this, [this] { ShowBar(false); });
    return menu;
}

void CCtrlMessageBar::press(int button, const QPoint& pos, const QPoint& globalPos)
{
    // The close glyph answers a left press only; it is not part of the bar for the callback
    // or the menu.
    if (m_closeButton && m_closeRect.contains(pos)) {
        if (button == Qt::LeftButton)
            ShowBar(false);
        return;
    }
    // Only left and right presses reach the callback or the menu.
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // The callback may destroy the bar; the guard detects that before the strip is used for the
    // menu.
    const QPointer<CCtrlMessageBar> alive(this);
    if (m_callback && m_callback(this, m_attached, HitBar, pos.x(), pos.y()))
        return;
    if (!alive || !m_strip)
        return;
    // The menu is modal, parented to the strip, and deleted once exec returns.
    QMenu* menu = CreateMenu(m_strip);
    menu->exec(globalPos);
    delete menu;
}
