#pragma once

#include <QProxyStyle>

// The program's style: the look chosen, with room beside the text of a push button, so that a
// long caption ("Send simple refresh", "Reset, Download and Enable") does not run from edge to
// edge of its button.
class ButtonMarginStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Pixels added on either side of a button's text, beyond what the style gives it.
    static constexpr int kExtraMargin = 4;

    explicit ButtonMarginStyle(QStyle* base);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
