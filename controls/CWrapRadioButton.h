#pragma once

#include "FrameworkApi.h"

#include <QRadioButton>

// A radio button whose text wraps at spaces, as a label's would, where the form is narrower
// than the text ("Regulator ON, UV, OC and OV monitoring flags active.  Vaux disabled ..."):
// it asks for the text on one line by preference, and for no less than its widest word.
class TAMBOR_API CWrapRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit CWrapRadioButton(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Room the indicator, its gap and the style's margins take beside the text.
    int IndicatorWidth() const;
    // How the text is laid out in `width` pixels: wrapped only where it does not fit.
    int TextFlags(int width) const;
    // The text laid out in `width` pixels.
    QRect TextRect(int width) const;
};
