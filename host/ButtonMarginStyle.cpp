/*
 * Widens push buttons that have a caption, passing every other size request unchanged to the
 * wrapped style.
 */
#include "ButtonMarginStyle.h"

#include <QStyleOptionButton>

ButtonMarginStyle::ButtonMarginStyle(QStyle* base) : QProxyStyle(base) {}

QSize ButtonMarginStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                          const QWidget* widget) const
{
    if (type == CT_PushButton) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // The margin goes into the contents size before the base style adds its own padding, so a
        // captioned button grows by 2 * 4 = 8 pixels; icon-only buttons keep their size.
        if (button && !button->text.isEmpty())
            return QProxyStyle::sizeFromContents(type, option, size + QSize(2 * kExtraMargin, 0), widget);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
