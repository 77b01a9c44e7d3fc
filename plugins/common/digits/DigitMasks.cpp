/*
 * Maps text characters to display glyphs. Lookup picks a character kind and lit-segment mask from
 * fixed tables, and MakeChar builds the matching CDigiChar subclass and hands it the mask and
 * style.
 */
#include "DigitMasks.h"

#include "CDigi14Segment.h"
#include "CDigi7Segment.h"
#include "CDigiColonDotChar.h"

namespace {
// Indexed by digit value.
constexpr std::uint16_t kSevenDigits[10] = {0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F};
constexpr std::uint16_t kFourteenDigits[10] = {0x3F00, 0x1800, 0x36C0, 0x3CC0, 0x19C0,
                                               0x2DC0, 0x2FC0, 0x3800, 0x3FC0, 0x3DC0};
// Indexed by the letter's offset from 'A'.
constexpr std::uint16_t kLetters[26] = {
    0x3BC0, 0x3CA1, 0x2700, 0x3C21, 0x27C0, 0x23C0, 0x2F80, // A B C D E F G
    0x1BC0, 0x2421, 0x1E00, 0x0354, 0x0700, 0x1B06, 0x1B12, // H I J K L M N
    0x3F00, 0x33C0, 0x3F10, 0x33D0, 0x2DC0, 0x2021, 0x1F00, // O P Q R S T U
    0x030C, 0x1B18, 0x001E, 0x11E0, 0x240C,                 // V W X Y Z
};
struct Sign
{
    char c;
    std::uint16_t mask;
};
// Searched in order by Lookup; each sign has one entry.
constexpr Sign kSigns[] = {{'\'', 0x0001}, {'(', 0x0014}, {')', 0x000A}, {'*', 0x00FF},
                           {'+', 0x00E1},  {'/', 0x000C}, {'\\', 0x0012}};
} // namespace

std::optional<DigitMasks::Glyph> DigitMasks::Lookup(QChar c, bool fourteenDigits)
{
    const char16_t u = c.unicode();
    const Kind digitKind = fourteenDigits ? Kind::Fourteen : Kind::Seven;
    // Digits index their table by u - '0', so '5' takes entry 5 of the chosen table.
    if (u >= u'0' && u <= u'9')
        return Glyph{digitKind, fourteenDigits ? kFourteenDigits[u - u'0'] : kSevenDigits[u - u'0']};
    if (u == u' ')
        return Glyph{digitKind, 0};
    if (u == u'-')
        return Glyph{digitKind, std::uint16_t(fourteenDigits ? 0x00C0 : 0x08)};
    // Only upper case matches; lower-case letters fall through to none.
    if (u >= u'A' && u <= u'Z')
        return Glyph{Kind::Fourteen, kLetters[u - u'A']};
    for (const Sign& s : kSigns)
        if (u == char16_t(s.c))
            return Glyph{Kind::Fourteen, s.mask};
    // By IsLit, ':' lights segments 0 and 1, and '.' lights segment 2.
    if (u == u':')
        return Glyph{Kind::ColonDot, 0x3};
    if (u == u'.')
        return Glyph{Kind::ColonDot, 0x4};
    return std::nullopt;
}

std::unique_ptr<CDigiChar> DigitMasks::MakeChar(QChar c, int style)
{
    const std::optional<Glyph> glyph = Lookup(c, (style & CDigiChar::FourteenDigits) != 0);
    if (!glyph)
        return nullptr;
    std::unique_ptr<CDigiChar> ch;
    // Each Kind has a case, so ch is set before use.
    switch (glyph->kind) {
    case Kind::Seven:
        ch = std::make_unique<CDigi7Segment>();
        break;
    case Kind::Fourteen:
        ch = std::make_unique<CDigi14Segment>();
        break;
    case Kind::ColonDot:
        ch = std::make_unique<CDigiColonDotChar>();
        break;
    }
    // The virtual call loads the subclass's outline set before the mask is stored.
    ch->SetSegmentMask(glyph->mask, style);
    return ch;
}
