#pragma once

#include "FrameworkApi.h"

#include <QFont>
#include <QRadioButton>

#include <map>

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
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // What the text measures in one font, kept while text and font stay.
    struct Measures
    {
        bool valid = false;
        QString text;
        QFont font;
        int oneLine = 0;     // the whole text on one line
        int lineHeight = 0;
        int widestWord = -1; // -1 until asked for
        std::map<int, int> heights; // by the width the text is laid out in
    };

    // The measures of the present text and font, begun afresh when either has changed.
    Measures& Measured() const;
    // Room the indicator, its gap and the style's margins take beside the text.
    int IndicatorWidth() const;
    // How the text is laid out in `width` pixels: wrapped only where it does not fit.
    int TextFlags(int width) const;
    // The height of the text laid out in `width` pixels.
    int TextHeight(int width) const;

    mutable Measures m_measures;
};
