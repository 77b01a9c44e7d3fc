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

// The caption as laid out: with a break allowed after every underscore where long words fit.
QString CWrapBitCell::LaidOutText() const
{
    QString text = ShownText();
    if (FitsLongWords())
        text.replace(QLatin1Char('_'), QStringLiteral("_\u200B"));
    return text;
}

const CWrapBitCell::Measures& CWrapBitCell::Measured() const
{
    // Widths seen while a window is resized are many; the ones of the last few passes are
    // the ones asked for again.
    constexpr int kWidthsKept = 64;
    if (!m_measures.valid || m_measures.caption != GetWindowText() || m_measures.font != font() ||
        m_measures.heights.size() > kWidthsKept || m_measures.pointSizes.size() > kWidthsKept) {
        static const QRegularExpression kBreaks(QStringLiteral("[\\s\\x{200B}]+"));
        m_measures = Measures{};
        m_measures.valid = true;
        m_measures.caption = GetWindowText();
        m_measures.font = font();
        m_measures.laidOut = LaidOutText();
        m_measures.words = m_measures.laidOut.split(kBreaks, Qt::SkipEmptyParts);
    }
    return m_measures;
}

QRect CWrapBitCell::CaptionRect(const QRect& area) const
{
    const QRect text = area.adjusted(kPadX, 0, -kPadX, 0);
    return QFontMetrics(CaptionFont(text.width())).boundingRect(text, kFlags, Measured().laidOut);
}

// The widest piece of the caption that cannot break.
int CWrapBitCell::WidestWord(const QFont& font) const
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& word : Measured().words)
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

QFont CWrapBitCell::SmallestFont() const
{
    QFont smallest = font();
    if (FitsLongWords() && smallest.pointSizeF() > m_smallestPointSize)
        smallest.setPointSizeF(m_smallestPointSize);
    return smallest;
}

QFont CWrapBitCell::CaptionFont(int textWidth) const
{
    QFont caption = font();
    if (!FitsLongWords() || caption.pointSizeF() <= 0)
        return caption;
    const auto known = Measured().pointSizes.constFind(textWidth);
    if (known != m_measures.pointSizes.cend()) {
        caption.setPointSizeF(*known);
        return caption;
    }
    const qreal smallest = SmallestFont().pointSizeF();
    // Half a point at a time, so that a caption keeps as much of the usual size as it can.
    while (caption.pointSizeF() > smallest && WidestWord(caption) > textWidth)
        caption.setPointSizeF(qMax(smallest, caption.pointSizeF() - 0.5));
    m_measures.pointSizes.insert(textWidth, caption.pointSizeF());
    return caption;
}

// The caption's width on as few lines as its own line breaks allow, capped at the wrap width;
// a single word wider than that keeps its own line whole.
int CWrapBitCell::NaturalWidth() const
{
    const int oneLine = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, ShownText()).width();
    return qMax(WidestWord(font()), qMin(oneLine, m_fixedWrapWidth.value_or(kDefaultWrapWidth)));
}

int CWrapBitCell::Padding() const
{
    return 2 * kPadX + 2 * frameWidth();
}

QSize CWrapBitCell::minimumSizeHint() const
{
    const int text = Flexible() ? WidestWord(SmallestFont()) : NaturalWidth();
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
    const auto known = Measured().heights.constFind(width);
    if (known != m_measures.heights.cend())
        return *known;
    const int inner = qMax(1, width - Padding());
    const QRect text = QFontMetrics(CaptionFont(inner)).boundingRect(QRect(0, 0, inner, 4000), kFlags, m_measures.laidOut);
    const int height = qMax(kMinHeight, text.height() + 2 * kPadY + 2 * frameWidth());
    m_measures.heights.insert(width, height);
    return height;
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

void CWrapBitCell::FitLongWords(qreal smallestPointSize)
{
    m_smallestPointSize = smallestPointSize;
    m_measures = Measures{};
    UpdateSharedGeometry();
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
        const QString shown = Measured().laidOut;
        if (!shown.isEmpty()) {
            const QRect text = contentsRect().adjusted(kPadX, 0, -kPadX, 0);
            painter.setFont(CaptionFont(text.width()));
            painter.setPen(fromColorRef(TextColor()));
            painter.drawText(text, kFlags, shown);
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
    // A new style may draw another frame.
    if (event->type() == QEvent::StyleChange)
        m_measures = Measures{};
    // The peers' height follows this cell's caption too.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateSharedGeometry();
    CColorStatic::changeEvent(event);
}
