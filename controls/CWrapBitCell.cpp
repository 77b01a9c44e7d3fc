#include "CWrapBitCell.h"

#include "ColorRef.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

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
    // The sizes and font the others share no longer count this caption.
    if (m_heightPeers)
        m_heightPeers->heightAt.clear();
    if (m_widthPeers) {
        m_widthPeers->widths = {};
        m_widthPeers->pointSizeAt.clear();
    }
}

// The caption as laid out: with a break allowed after every underscore where long words fit.
QString CWrapBitCell::LaidOutText() const
{
    QString text = ShownText();
    if (FitsLongWords())
        text.replace(QLatin1Char('_'), QStringLiteral("_\u200B"));
    return text;
}

CWrapBitCell::Measures& CWrapBitCell::Measured() const
{
    if (!m_measures.valid || m_measures.caption != GetWindowText() || m_measures.font != font()) {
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
    return QFontMetrics(CaptionFont(FontWidth(area))).boundingRect(text, kFlags, Measured().laidOut);
}

int CWrapBitCell::FontWidth(const QRect& area) const
{
    int width = area.width() - 2 * kPadX;
    // A row whose width does not divide evenly leaves some cells a pixel narrower, where the
    // font may have to be smaller: the row draws in the font its narrowest cell needs.
    if (FitsLongWords() && m_widthPeers) {
        for (const QPointer<CWrapBitCell>& peer : m_widthPeers->cells)
            if (peer && peer != this && peer->isVisible())
                width = qMin(width, peer->contentsRect().width() - 2 * kPadX);
    }
    return width;
}

QFont CWrapBitCell::CaptionFont() const
{
    return CaptionFont(FontWidth(contentsRect()));
}

// The widest piece of the caption that cannot break.
int CWrapBitCell::WidestWord(const QFont& font) const
{
    auto [at, added] = Measured().widestWords.try_emplace(font.pointSizeF(), 0);
    if (added) {
        const QFontMetrics metrics(font);
        for (const QString& word : m_measures.words)
            at->second = qMax(at->second, metrics.horizontalAdvance(word));
    }
    return at->second;
}

int CWrapBitCell::TextHeight(const QFont& font, int textWidth) const
{
    // Widths seen while a window is dragged to another size are many; the ones of the last
    // few passes are the ones asked for again.
    constexpr std::size_t kKept = 256;
    std::map<std::pair<qreal, int>, int>& heights = Measured().textHeights;
    if (heights.size() >= kKept)
        heights.clear();
    auto [at, added] = heights.try_emplace({font.pointSizeF(), textWidth}, 0);
    if (added)
        at->second = QFontMetrics(font).boundingRect(QRect(0, 0, textWidth, 4000), kFlags, m_measures.laidOut).height();
    return at->second;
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
    qreal size = RowPointSize(textWidth);
    if (m_sizePeers && m_sizePeers->pointSize > 0)
        size = qMin(size, m_sizePeers->pointSize);
    caption.setPointSizeF(size);
    return caption;
}

qreal CWrapBitCell::RowPointSize(int textWidth) const
{
    if (!m_widthPeers)
        return OwnPointSize(textWidth);
    // One caption in smaller print beside its neighbours looks like a fault: where one word
    // does not fit, the whole row shrinks alike.
    auto [at, added] = m_widthPeers->pointSizeAt.try_emplace(textWidth, font().pointSizeF());
    if (added) {
        for (const QPointer<CWrapBitCell>& peer : m_widthPeers->cells)
            if (peer && peer->FitsLongWords())
                at->second = qMin(at->second, peer->OwnPointSize(textWidth));
    }
    return at->second;
}

// The size this caption alone needs for its widest word to fit `textWidth`.
qreal CWrapBitCell::OwnPointSize(int textWidth) const
{
    constexpr qsizetype kKept = 256; // as for the heights
    if (Measured().pointSizes.size() >= kKept)
        m_measures.pointSizes.clear();
    const auto known = m_measures.pointSizes.constFind(textWidth);
    if (known != m_measures.pointSizes.cend())
        return *known;
    QFont caption = font();
    const qreal smallest = SmallestFont().pointSizeF();
    // Half a point at a time, so that a caption keeps as much of the usual size as it can.
    while (caption.pointSizeF() > smallest && WidestWord(caption) > textWidth)
        caption.setPointSizeF(qMax(smallest, caption.pointSizeF() - 0.5));
    m_measures.pointSizes.insert(textWidth, caption.pointSizeF());
    return caption.pointSizeF();
}

// The caption's width on as few lines as its own line breaks allow, capped at the wrap width;
// a single word wider than that keeps its own line whole.
int CWrapBitCell::NaturalWidth() const
{
    int& natural = Measured().naturalWidth;
    if (natural < 0) {
        const int oneLine = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, ShownText()).width();
        natural = qMax(WidestWord(font()), qMin(oneLine, m_fixedWrapWidth.value_or(kDefaultWrapWidth)));
    }
    return natural;
}

int CWrapBitCell::Padding() const
{
    return 2 * kPadX + 2 * frameWidth();
}

int CWrapBitCell::OwnWidth(const QFont& font) const
{
    const int text = Flexible() ? WidestWord(font) : NaturalWidth();
    return qMax(kMinWidth, text + Padding());
}

CWrapBitCell::Widths CWrapBitCell::SharedWidths() const
{
    Widths& widths = m_widthPeers->widths;
    if (widths.least < 0) {
        for (const QPointer<CWrapBitCell>& peer : m_widthPeers->cells) {
            if (!peer)
                continue;
            widths.least = qMax(widths.least, peer->OwnWidth(peer->SmallestFont()));
            widths.preferred = qMax(widths.preferred, peer->OwnWidth(peer->font()));
        }
    }
    return widths;
}

QSize CWrapBitCell::minimumSizeHint() const
{
    const int width = m_widthPeers ? SharedWidths().least : OwnWidth(SmallestFont());
    return QSize(width, heightForWidth(width));
}

QSize CWrapBitCell::sizeHint() const
{
    int width = 0;
    // Cells that share their width ask for room for every word in the usual font: where the
    // row has it, no caption shrinks.
    if (m_widthPeers)
        width = SharedWidths().preferred;
    else
        width = qMax(OwnWidth(SmallestFont()), m_preferredWidth > 0 ? m_preferredWidth : NaturalWidth() + Padding());
    return QSize(width, heightForWidth(width));
}

bool CWrapBitCell::hasHeightForWidth() const
{
    return Flexible();
}

int CWrapBitCell::CaptionHeight(int width) const
{
    const int inner = qMax(1, width - Padding());
    return qMax(kMinHeight, TextHeight(CaptionFont(inner), inner) + 2 * kPadY + 2 * frameWidth());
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

void CWrapBitCell::FitLongWords()
{
    const qreal usual = font().pointSizeF();
    FitLongWords(qMin(usual, qMax(kSmallestReadable, usual * 0.75)));
}

void CWrapBitCell::ShareWidth(const std::vector<CWrapBitCell*>& cells)
{
    auto peers = std::make_shared<WidthPeers>();
    peers->cells.assign(cells.begin(), cells.end());
    for (CWrapBitCell* cell : cells) {
        cell->m_widthPeers = peers;
        // Drawn in the row's font, which may not be its own: so may the cells sharing its height.
        if (cell->m_heightPeers)
            cell->m_heightPeers->heightAt.clear();
        cell->updateGeometry();
    }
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

void CWrapBitCell::ShareCaptionSize(const std::vector<CWrapBitCell*>& cells)
{
    // The same cells again (a view shown once more) keep the size they have.
    if (!cells.empty() && cells.front()->m_sizePeers && cells.front()->m_sizePeers->cells.size() == cells.size() &&
        std::all_of(cells.begin(), cells.end(),
                    [&](const CWrapBitCell* c) { return c->m_sizePeers == cells.front()->m_sizePeers; }))
        return;
    auto peers = std::make_shared<SizePeers>();
    peers->cells.assign(cells.begin(), cells.end());
    for (CWrapBitCell* cell : cells)
        cell->m_sizePeers = peers;
    if (!cells.empty())
        cells.front()->RecountSharedSize();
}

void CWrapBitCell::RecountSharedSize()
{
    if (!m_sizePeers || m_sizePeers->pending)
        return;
    m_sizePeers->pending = true;
    // Counted once the pass that moves the cells is over, not for each cell it moves.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [peers = std::weak_ptr<SizePeers>(m_sizePeers)] {
            if (const std::shared_ptr<SizePeers> shared = peers.lock())
                CountSharedSize(shared);
        },
        Qt::QueuedConnection);
}

void CWrapBitCell::CountSharedSize(const std::shared_ptr<SizePeers>& peers)
{
    peers->pending = false;
    qreal size = 0;
    for (const QPointer<CWrapBitCell>& peer : peers->cells) {
        if (!peer || !peer->isVisible() || !peer->FitsLongWords())
            continue;
        const qreal own = peer->RowPointSize(peer->FontWidth(peer->contentsRect()));
        size = size > 0 ? qMin(size, own) : own;
    }
    // A view put away keeps its size, so that shown again at the same width it is not laid
    // out again.
    if (size == 0 || size == peers->pointSize)
        return;
    peers->pointSize = size;
    // Drawn in another size, the captions take other heights.
    for (const QPointer<CWrapBitCell>& peer : peers->cells) {
        if (!peer)
            continue;
        if (peer->m_heightPeers)
            peer->m_heightPeers->heightAt.clear();
        peer->updateGeometry();
        peer->update();
    }
}

void CWrapBitCell::resizeEvent(QResizeEvent* event)
{
    // At another width the row may need another size, and so may the view.
    RecountSharedSize();
    CColorStatic::resizeEvent(event);
}

bool CWrapBitCell::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        RecountSharedSize();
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
            painter.setFont(CaptionFont());
            painter.setPen(fromColorRef(TextColor()));
            painter.drawText(text, kFlags, shown);
        }
    }
    // The frame, drawn like every other bit cell's.
    QFrame::paintEvent(event);
}

void CWrapBitCell::UpdateSharedGeometry()
{
    std::vector<CWrapBitCell*> row{this};
    if (m_widthPeers) {
        m_widthPeers->widths = {};
        m_widthPeers->pointSizeAt.clear();
        row.clear();
        for (const QPointer<CWrapBitCell>& peer : m_widthPeers->cells)
            if (peer)
                row.push_back(peer);
    }
    std::vector<HeightPeers*> heights;
    for (CWrapBitCell* cell : row) {
        // A caption drawn in the row's font is drawn again when that font changes.
        if (cell->FitsLongWords())
            cell->update();
        cell->updateGeometry();
        if (cell->m_heightPeers && std::find(heights.begin(), heights.end(), cell->m_heightPeers.get()) == heights.end())
            heights.push_back(cell->m_heightPeers.get());
    }
    for (HeightPeers* peers : heights) {
        peers->heightAt.clear();
        for (const QPointer<CWrapBitCell>& peer : peers->cells)
            if (peer)
                peer->updateGeometry();
    }
}

void CWrapBitCell::CaptionChanged()
{
    UpdateSharedGeometry();
    RecountSharedSize();
}

void CWrapBitCell::changeEvent(QEvent* event)
{
    // A new style may draw another frame.
    if (event->type() == QEvent::StyleChange)
        m_measures = Measures{};
    // The peers' height follows this cell's caption too.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateSharedGeometry();
        RecountSharedSize();
    }
    CColorStatic::changeEvent(event);
}
