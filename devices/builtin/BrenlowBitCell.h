#pragma once

#include "CColorStatic.h"

// The bit cell of the built-in views: a CColorStatic whose caption wraps at word boundaries
// when it is long ("OL Current Sink Enable"), as a dialog static does, so that a row of eight
// cells with Read and Write fits the view. The cell never gets smaller than its wrapped
// caption, so no caption is cut.
class BrenlowBitCell : public CColorStatic
{
public:
    // Widest a caption is laid out on one line before it wraps (pixels).
    static constexpr int WrapWidth = 72;

    explicit BrenlowBitCell(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The caption as painted (line breaks as "\n").
    QString ShownText() const;
    // Where the caption is laid out inside `area`, wrapped as painted.
    QRect CaptionRect(const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
