/*
 * Sets up the application's look from an id in the menu table: a Qt style wrapped in
 * ButtonMarginStyle, plus a palette with derived disabled colours. The chosen id is read from and
 * written to the "ApplicationLook" settings key through AppPaths. apply() sets the style first,
 * then the palette for the whole application, then a separate palette for menus. Any id the switch
 * does not list falls back to the dark palette.
 */
#include "ApplicationLook.h"

#include "AppPaths.h"
#include "ButtonMarginStyle.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

namespace {
// The ids and menu texts of the selectable looks, in menu order; '&' marks each entry's
// accelerator letter.
const ApplicationLook::Entry kEntries[] = {
    {205, "Windows &2000"},
    {206, "Office &XP"},
    {207, "&Windows XP"},
    {208, "Office 200&3"},
    {209, "Visual Studio 200&5"},
    {210, "Visual Studio 200&8"},
    {215, "Office 2007 (&Blue Style)"},
    {216, "Office 2007 (B&lack Style)"},
    {217, "Office 2007 (&Silver Style)"},
    {218, "Office 2007 (&Aqua Style)"},
    {219, "Windows &7"},
};

QPalette tinted(const QColor& window, const QColor& highlight)
{
    // Qt derives the other roles, such as light, dark and shadow shades, from this one colour;
    // only the roles set below are fixed.
    QPalette p(window);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

QPalette dark()
{
    QPalette p;
    const QColor window(0x3A, 0x3A, 0x3A);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Base, QColor(0xFA, 0xFA, 0xFA));
    p.setColor(QPalette::AlternateBase, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, QColor(0x52, 0x52, 0x52));
    p.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0xF0, 0xA0, 0x30));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::BrightText, Qt::red);
    return p;
}
// Setting a role sets it for every state, so disabled controls would look enabled: grey their
// texts halfway towards the colour they are drawn on.
void greyDisabledTexts(QPalette& p)
{
    // Each text role is paired with the background it is drawn on; the disabled text becomes the
    // channel-wise average of the two.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    for (const auto& [text, background] : pairs) {
        const QColor a = p.color(QPalette::Active, text);
        const QColor b = p.color(QPalette::Active, background);
        // Example on the dark palette: window text 0xEE (238) on window 0x3A (58) gives (238 + 58)
        // / 2 = 148, so disabled labels are 0x949494.
        p.setColor(QPalette::Disabled, text,
                   QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2));
    }
}
} // namespace

const ApplicationLook::Entry* ApplicationLook::entries(int* count)
{
    *count = int(std::size(kEntries));
    // The table is static, so the pointer stays valid for the whole program; *count is always 11.
    return kEntries;
}

int ApplicationLook::stored()
{
    // Without a stored value the default is used. A stored text that is not a number reads as 0,
    // which apply() treats as the dark look.
    return AppPaths::settings()->value(QStringLiteral("ApplicationLook"), kDefault).toInt();
}

void ApplicationLook::store(int id)
{
    AppPaths::settings()->setValue(QStringLiteral("ApplicationLook"), id);
}

void ApplicationLook::apply(int id)
{
    const bool plain = id == 205;
    // The "Windows" style is used only for id 205 and only where the platform offers it; every
    // other case uses Fusion.
    const QString styleName = plain && QStyleFactory::keys().contains(QStringLiteral("Windows"))
                                  ? QStringLiteral("Windows")
                                  : QStringLiteral("Fusion");
    // If the style cannot be created, the current style stays and only the palette changes.
    if (QStyle* style = QStyleFactory::create(styleName))
        QApplication::setStyle(new ButtonMarginStyle(style));
    QPalette palette;
    switch (id) {
    case 205:
    case 206:
    case 207:
    case 208:
        palette = tinted(QColor(0xEC, 0xE9, 0xD8), QColor(0x31, 0x6A, 0xC5));
        break;
    case 209:
    case 210:
        palette = tinted(QColor(0xE4, 0xE2, 0xD5), QColor(0x33, 0x99, 0xFF));
        break;
    case 215:
        palette = tinted(QColor(0xC4, 0xD8, 0xF0), QColor(0x3D, 0x7B, 0xD0));
        break;
    case 217:
        palette = tinted(QColor(0xDC, 0xDF, 0xE4), QColor(0x6D, 0x7E, 0x93));
        break;
    case 218:
        palette = tinted(QColor(0xC9, 0xE3, 0xE6), QColor(0x2B, 0x8C, 0x9A));
        break;
    case 219:
        palette = tinted(QColor(0xF0, 0xF0, 0xF0), QColor(0x00, 0x78, 0xD7));
        break;
    default: // 216 and any id outside the table
        palette = dark();
        break;
    }
    greyDisabledTexts(palette);
    QApplication::setPalette(palette);
    // Menus are drawn on the light base colour; on the dark look their check and radio marks
    // take the light window-text colour and vanish, so menus get dark marks of their own.
    QPalette menus = palette;
    // Only the dark palette falls below this: lightness 58 for 0x3A. The tinted windows are all
    // far lighter, so their menus keep the application palette.
    if (palette.color(QPalette::Window).lightness() < 128) {
        menus.setColor(QPalette::Window, palette.color(QPalette::Base));
        menus.setColor(QPalette::WindowText, Qt::black);
        menus.setColor(QPalette::ButtonText, Qt::black);
        greyDisabledTexts(menus);
    }
    // Set after the application palette, so that QMenu widgets take this one instead.
    QApplication::setPalette(menus, "QMenu");
}
