#pragma once

#include "CColorStatic.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A bit cell whose caption wraps at spaces instead of being cut off at the cell's edge
// ("OL Current Sink Enable", "WAKE_B VDDQ Check"). It serves two kinds of form:
// - flexible (no fixed wrap width): long captions wrap at the default width; a layout may
//   narrow the cell down to its widest word, and the cell then asks for more height; its tool
//   tip holds the full caption in case a layout squeezes it anyway;
// - fixed wrap width: the caption is laid out at that width and the cell never gets smaller
//   than the wrapped caption, for forms that scroll rather than squeeze their cells.
class TAMBOR_API CWrapBitCell : public CColorStatic
{
    Q_OBJECT
public:
    // Widest a caption is laid out on one line before it wraps (pixels), without a fixed width.
    static constexpr int kDefaultWrapWidth = 84;
    // Smaller captions are hard to read: a row that needs them wraps or scrolls instead.
    static constexpr qreal kSmallestReadable = 8.0;

    explicit CWrapBitCell(const QString& caption, QWidget* parent = nullptr,
                          std::optional<int> fixedWrapWidth = std::nullopt);
    ~CWrapBitCell() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // Cells of one register ask for the same width, so that their columns come out even.
    void SetPreferredWidth(int width);
    // Flexible cells only: a word wider than the cell does not widen it. Such a word breaks
    // after its underscores ("ck_ofscmp_per"), and what is still too wide shows in a smaller
    // font, down to `smallestPointSize`; the cell asks for no more width than that needs.
    void FitLongWords(qreal smallestPointSize);
    // The same, down to three quarters of the cell's font, and never below kSmallestReadable.
    void FitLongWords();
    // The cells given ask for one height: at any width, the height the tallest caption among
    // them needs, so that the lines of a register, or the rows of a form, come out even.
    // Replaces any earlier sharing of these cells; a cell that goes away leaves the others to
    // the rest.
    static void ShareHeight(const std::vector<CWrapBitCell*>& cells);
    // The cells given (the columns of a row) ask for one width: at least the least that any
    // of their captions needs, and by preference the room for every word in the usual font,
    // also after a caption changes; and where their long words are fitted, they draw in one
    // font. So a row comes out even: a layout never narrows one column below the others, nor
    // one caption shrinks beside the others.
    static void ShareWidth(const std::vector<CWrapBitCell*>& cells);

    // The cells given (those of one view) draw their captions in one size: the smallest that
    // any of their rows needs at the width it has, so that a view does not mix rows of
    // different print. Replaces any earlier sharing of these cells.
    static void ShareCaptionSize(const std::vector<CWrapBitCell*>& cells);

    // Where the caption is laid out inside `area` (a contents rectangle), wrapped as painted.
    QRect CaptionRect(const QRect& area) const;
    // The font the caption is drawn in when `textWidth` pixels are left for it: the smallest
    // that any of the cells sharing its width needs there, so that a row shrinks alike, and
    // no larger than the size the cells sharing their caption size draw in.
    QFont CaptionFont(int textWidth) const;
    // The font the caption is drawn in at the cell's present size.
    QFont CaptionFont() const;

protected:
    void CaptionChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Flexible() const { return !m_fixedWrapWidth.has_value(); }
    bool FitsLongWords() const { return Flexible() && m_smallestPointSize > 0; }
    QString LaidOutText() const;
    // What the caption needs, measured once for its text and font and kept: layouts ask each
    // cell for the height of every cell it shares its height with, many times a pass, the
    // view's fit asks again for each spacing it tries, and the size the view draws in changes
    // as it is shown and resized. Sizes are kept by the point size they were measured in, so
    // a change of that size measures nothing again.
    struct Measures
    {
        bool valid = false;
        QString caption;
        QFont font;
        QString laidOut;
        QStringList words;                          // pieces that cannot break
        int naturalWidth = -1;                      // -1: to be measured
        std::map<qreal, int> widestWords;           // point size -> widest piece
        std::map<std::pair<qreal, int>, int> textHeights; // (point size, text width) -> wrapped height
        QHash<int, qreal> pointSizes;               // width left for the text -> size it is drawn in
    };
    Measures& Measured() const;
    // The widest piece in `font`: the cell's font, or that font in another point size.
    int WidestWord(const QFont& font) const;
    // The height of the caption wrapped at `textWidth` in `font` (as for WidestWord).
    int TextHeight(const QFont& font, int textWidth) const;
    QFont SmallestFont() const;
    qreal OwnPointSize(int textWidth) const;
    // The size the row draws in at `textWidth`, without regard to the rest of the view.
    qreal RowPointSize(int textWidth) const;
    // The width the caption font is chosen for when the caption is laid out in `area`.
    int FontWidth(const QRect& area) const;
    int NaturalWidth() const;
    // The width the caption needs in `font`: its widest word, or its wrapped lines when fixed.
    int OwnWidth(const QFont& font) const;
    struct Widths
    {
        int least = -1; // -1: to be worked out
        int preferred = -1;
    };
    // The least and preferred widths, shared with the width peers.
    Widths SharedWidths() const;
    int Padding() const;
    int CaptionHeight(int width) const;
    // This cell's caption changed size: so may the width, font and height its peers share.
    void UpdateSharedGeometry();

    std::optional<int> m_fixedWrapWidth;
    int m_preferredWidth = 0;
    qreal m_smallestPointSize = 0;
    mutable Measures m_measures;
    // The cells that share one height (self included), and that height by width: a form has
    // hundreds of cells, each asked at each width its layout tries.
    struct HeightPeers
    {
        std::vector<QPointer<CWrapBitCell>> cells;
        std::map<int, int> heightAt;
    };
    std::shared_ptr<HeightPeers> m_heightPeers;
    struct WidthPeers
    {
        std::vector<QPointer<CWrapBitCell>> cells;
        Widths widths;                    // worked out on first use
        std::map<int, qreal> pointSizeAt; // width left for the text -> size they all draw in
    };
    std::shared_ptr<WidthPeers> m_widthPeers;
    struct SizePeers
    {
        std::vector<QPointer<CWrapBitCell>> cells;
        qreal pointSize = 0; // 0: no limit yet
        bool pending = false; // a recount is queued
    };
    std::shared_ptr<SizePeers> m_sizePeers;
    // Queues a recount of the view's caption size: the cells' widths settle over a layout pass.
    void RecountSharedSize();
    static void CountSharedSize(const std::shared_ptr<SizePeers>& peers);
};
