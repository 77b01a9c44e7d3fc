#include "CWrapBitCell.h"

#include "ColorRef.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpression>

namespace {
constexpr int kPadX = 4; // each side, inside the frame
constexpr int kPadY = 3;
constexpr int kMinWidth = 22;
constexpr int kMinHeight = 20;
constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

CWrapBitCell::CWrapBitCell(const QString& caption, QWidget* parent, std::optional<int> fixedWrapWidth)
    : CColorStatic(caption, parent), m_fixedWrapWidth(fixedWrapWidth)
{
    if (Flexible()) {
        setToolTip(ShownText());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

CWrapBitCell::~CWrapBitCell()
{
    // The height the others share no longer counts this caption.
    if (m_heightPeers)
        m_heightPeers->heightAt.clear();
}

QString CWrapBitCell::ShownText() const
{
    QString shown = GetWindowText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QRect CWrapBitCell::CaptionRect(const QRect& area) const
{
    return fontMetrics().boundingRect(area.adjusted(kPadX, 0, -kPadX, 0), kFlags, ShownText());
}

int CWrapBitCell::WidestWord() const
{
    int widest = 0;
    const QStringList words = ShownText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        widest = qMax(widest, fontMetrics().horizontalAdvance(word));
    return widest;
}

// The caption's width on as few lines as its own line breaks allow, capped at the wrap width;
// a single word wider than that keeps its own line whole.
int CWrapBitCell::NaturalWidth() const
{
    const int oneLine = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, ShownText()).width();
    return qMax(WidestWord(), qMin(oneLine, m_fixedWrapWidth.value_or(kDefaultWrapWidth)));
}

int CWrapBitCell::Padding() const
{
    return 2 * kPadX + 2 * frameWidth();
}

QSize CWrapBitCell::minimumSizeHint() const
{
    const int text = Flexible() ? WidestWord() : NaturalWidth();
    const int width = qMax(kMinWidth, text + Padding());
    return QSize(width, heightForWidth(width));
}

QSize CWrapBitCell::sizeHint() const
{
    int width = minimumSizeHint().width();
    if (m_preferredWidth > 0)
        width = qMax(width, m_preferredWidth);
    else
        width = qMax(width, NaturalWidth() + Padding());
    return QSize(width, heightForWidth(width));
}

bool CWrapBitCell::hasHeightForWidth() const
{
    return Flexible();
}

int CWrapBitCell::CaptionHeight(int width) const
{
    const int inner = qMax(1, width - Padding());
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, inner, 4000), kFlags, ShownText());
    return qMax(kMinHeight, text.height() + 2 * kPadY + 2 * frameWidth());
}

int CWrapBitCell::heightForWidth(int width) const
{
    if (!m_heightPeers)
        return CaptionHeight(width);
    auto [at, added] = m_heightPeers->heightAt.try_emplace(width, 0);
    if (added) {
        for (const QPointer<CWrapBitCell>& peer : m_heightPeers->cells)
            if (peer)
                at->second = qMax(at->second, peer->CaptionHeight(width));
    }
    return at->second;
}

void CWrapBitCell::SetPreferredWidth(int width)
{
    m_preferredWidth = width;
    updateGeometry();
}

void CWrapBitCell::ShareHeight(const std::vector<CWrapBitCell*>& cells)
{
    auto peers = std::make_shared<HeightPeers>();
    peers->cells.assign(cells.begin(), cells.end());
    for (CWrapBitCell* cell : cells) {
        cell->m_heightPeers = peers;
        cell->updateGeometry();
    }
}

bool CWrapBitCell::event(QEvent* event)
{
    // The caption may have been changed since construction: the tip shows the current one.
    if (event->type() == QEvent::ToolTip && Flexible())
        setToolTip(ShownText());
    return CColorStatic::event(event);
}

void CWrapBitCell::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        PaintBackground(painter);
        const QString shown = ShownText();
        if (!shown.isEmpty()) {
            painter.setPen(fromColorRef(TextColor()));
            painter.drawText(contentsRect().adjusted(kPadX, 0, -kPadX, 0), kFlags, shown);
        }
    }
    // The frame, drawn like every other bit cell's.
    QFrame::paintEvent(event);
}

void CWrapBitCell::UpdateSharedGeometry()
{
    if (m_heightPeers) {
        m_heightPeers->heightAt.clear();
        for (const QPointer<CWrapBitCell>& peer : m_heightPeers->cells)
            if (peer)
                peer->updateGeometry();
    } else {
        updateGeometry();
    }
}

void CWrapBitCell::CaptionChanged()
{
    UpdateSharedGeometry();
}

void CWrapBitCell::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateSharedGeometry();
    CColorStatic::changeEvent(event);
}
