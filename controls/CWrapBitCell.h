#pragma once

#include "CColorStatic.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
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

    explicit CWrapBitCell(const QString& caption, QWidget* parent = nullptr,
                          std::optional<int> fixedWrapWidth = std::nullopt);
    ~CWrapBitCell() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // Cells of one register ask for the same width, so that their columns come out even.
    void SetPreferredWidth(int width);
    // The cells given ask for one height: at any width, the height the tallest caption among
    // them needs, so that the lines of a register, or the rows of a form, come out even.
    // Replaces any earlier sharing of these cells; a cell that goes away leaves the others to
    // the rest.
    static void ShareHeight(const std::vector<CWrapBitCell*>& cells);

    // The caption as drawn: "\r\n" as a line break.
    QString ShownText() const;
    // Where the caption is laid out inside `area` (a contents rectangle), wrapped as painted.
    QRect CaptionRect(const QRect& area) const;

protected:
    void CaptionChanged() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Flexible() const { return !m_fixedWrapWidth.has_value(); }
    int WidestWord() const;
    int NaturalWidth() const;
    int Padding() const;
    int CaptionHeight(int width) const;
    // This cell's caption changed size: so may the height its peers share.
    void UpdateSharedGeometry();

    std::optional<int> m_fixedWrapWidth;
    int m_preferredWidth = 0;
    // The cells that share one height (self included), and that height by width: a form has
    // hundreds of cells, each asked at each width its layout tries.
    struct HeightPeers
    {
        std::vector<QPointer<CWrapBitCell>> cells;
        std::map<int, int> heightAt;
    };
    std::shared_ptr<HeightPeers> m_heightPeers;
};
