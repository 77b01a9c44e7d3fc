#pragma once

#include "CColorStatic.h"

// A bit cell whose caption wraps at spaces instead of being cut off at the cell's edge. Long
// captions ("WAKE_B VDDQ Check", "Override I Wet0") take two or three lines; a cell never gets
// narrower than its widest word, and its tool tip holds the full caption in case a layout
// squeezes it anyway.
class WrappingBitCell : public CColorStatic
{
public:
    explicit WrappingBitCell(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Cells of one register ask for the same width, so that their columns come out even.
    void SetPreferredWidth(int width);

    // The caption as drawn: "\r\n" as a line break.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int WidestWord() const;
    QSize TextSize(int width) const;

    int m_preferredWidth = 0;
};
