/*
 * Implements the segment-display widget. Setters store a value and call Refresh only on a real
 * change. Text and style changes also set m_modified, so Characters rebuilds the character list on
 * its next call. paintEvent lays the characters out side by side and draws each segment through a
 * CMemoryDC. When window shaping is on, it also gathers the drawn shapes into a mask.
 */
#include "CDigiStatic.h"

#include "CMemoryDC.h"
#include "ColorRef.h"
#include "DigitMasks.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace {
QColor blend(const QColor& segment, const QColor& background)
{
    // Three quarters segment colour, one quarter background, truncated: red 200 over 0 gives 150.
    auto mix = [](int s, int b) { return int(0.75 * s + 0.25 * b); };
    return QColor(mix(segment.red(), background.red()), mix(segment.green(), background.green()),
                  mix(segment.blue(), background.blue()));
}
} // namespace

CDigiStatic::CDigiStatic(QWidget* parent) : QWidget(parent)
{
    // The control paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDigiStatic::~CDigiStatic() = default;

void CDigiStatic::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Marks the characters stale so the next Characters call rebuilds them from the new text.
    m_modified = true;
    Refresh();
}

void CDigiStatic::SetWindowText(const QString& caption)
{
    if (caption == m_windowText)
        return;
    m_windowText = caption;
    // The caption only shows while the text is "?", so otherwise no rebuild or redraw is needed.
    if (m_text == QLatin1String("?")) {
        m_modified = true;
        Refresh();
    }
}

void CDigiStatic::SetColor(std::uint32_t unlit, std::uint32_t lit)
{
    // Only the low 24 bits count, so a value differing only in its top byte is no change.
    unlit &= 0xFFFFFF;
    lit &= 0xFFFFFF;
    if (unlit == m_offColor && lit == m_onColor)
        return;
    m_offColor = unlit;
    m_onColor = lit;
    // Colours only affect painting, so the characters are not marked stale.
    Refresh();
}

void CDigiStatic::SetBkColor(std::uint32_t background)
{
    background &= 0xFFFFFF;
    if (background == m_bkColor)
        return;
    m_bkColor = background;
    Refresh();
}

void CDigiStatic::SetStyle(int style)
{
    if (style == m_style)
        return;
    m_style = style;
    // The style decides the digit kind and the outline set, so the characters must be rebuilt.
    m_modified = true;
    Refresh();
}

void CDigiStatic::SetWindowRegion(bool on)
{
    if (on == m_windowRegion)
        return;
    m_windowRegion = on;
    if (!on)
        clearMask();
    Refresh();
}

void CDigiStatic::Refresh()
{
    // The region follows what is drawn next; until then the whole control shows.
    if (m_windowRegion)
        clearMask();
    // repaint paints before returning, while update schedules a paint that Qt may merge with
    // others.
    if (m_redrawAtOnce)
        repaint();
    else
        update();
}

const std::vector<std::unique_ptr<CDigiChar>>& CDigiStatic::Characters()
{
    if (m_modified)
        BuildCharacters();
    return m_chars;
}

void CDigiStatic::BuildCharacters()
{
    m_chars.clear();
    // Upper-casing lets lower-case letters find their glyphs.
    const QString text = (m_text == QLatin1String("?") ? m_windowText : m_text).toUpper();
    for (QChar c : text)
        if (std::unique_ptr<CDigiChar> ch = DigitMasks::MakeChar(c, m_style))
            m_chars.push_back(std::move(ch));
    m_modified = false;
}

QSize CDigiStatic::sizeHint() const
{
    return QSize(120, 48);
}

void CDigiStatic::paintEvent(QPaintEvent*)
{
    QPainter screen(this);
    const QColor background = fromColorRef(m_bkColor);
    screen.setBackground(background);
    QRegion shape;
    {
        // While shaping, the surface starts transparent; otherwise it starts filled with the
        // background colour.
        CMemoryDC dc(&screen, rect(), m_windowRegion);
        QPainter& p = dc.Painter();
        const QColor lit = fromColorRef(m_onColor), unlit = fromColorRef(m_offColor);
        const bool blended = (m_style & CDigiChar::BlendedPens) != 0;
        const QPen litPen(blended ? blend(lit, background) : lit, 1);
        const QPen unlitPen(blended ? blend(unlit, background) : unlit, 1);

        const auto& chars = Characters();
        int units = 0;
        for (const auto& ch : chars)
            units += ch->Width();
        if (units > 0) {
            const double cw = width(), ch = height();
            // Each design unit maps across the whole control, so the characters stretch to its
            // width and height.
            double sx = cw / units, sy = ch / CDSegment::kCellHeight;
            double x = 0, y = 0;
            if (m_style & CDigiChar::KeepAspect) {
                // With 100 units in 120 by 48, both scales become 48/83, about 0.58, and the text
                // is centred at x about 31.
                sx = sy = std::min(sx, sy);
                x = (cw - units * sx) / 2;
                y = (ch - CDSegment::kCellHeight * sy) / 2;
            }
            for (const auto& c : chars) {
                const QRectF box(x, y, c->Width() * sx, CDSegment::kCellHeight * sy);
                for (int k = 0; k < c->SegmentCount(); ++k) {
                    const bool on = c->IsLit(k);
                    // Unlit segments are skipped entirely in lit-only mode, so they add nothing to
                    // the shape either.
                    if (!on && c->IsLitOnly())
                        continue;
                    const QPainterPath path = c->Segments()[std::size_t(k)].Path(box, c->Width());
                    // The 1-pixel stroke in the pen colour rims the fill, blended toward the
                    // background when BlendedPens is set.
                    p.strokePath(path, on ? litPen : unlitPen);
                    p.fillPath(path, on ? lit : unlit);
                    if (m_windowRegion)
                        shape += QRegion(path.toFillPolygon().toPolygon());
                }
                // Characters sit edge to edge, each as wide as its design width times sx.
                x += c->Width() * sx;
            }
        }
    }
    // Only a changed shape is set, so setting it does not paint again and again.
    if (m_windowRegion && shape != mask())
        setMask(shape);
}
