#pragma once

#include <QChar>
#include <cstdint>
#include <memory>
#include <optional>

class CDigiChar;

// Which display character a text character becomes, and which of its segments are lit.
class DigitMasks
{
public:
    enum class Kind { Seven, Fourteen, ColonDot };
    struct Glyph
    {
        Kind kind;
        std::uint16_t mask;
    };

    // `c` in upper case. Digits, blank and "-" are seven-segment characters unless
    // `fourteenDigits`; letters, apostrophe, brackets, "*", "+", "/" and backslash are
    // fourteen-segment ones; ":" and "." the colon/dot character; anything else none.
    static std::optional<Glyph> Lookup(QChar c, bool fourteenDigits);
    // The character for `c` with its mask and the display's style; null for none.
    static std::unique_ptr<CDigiChar> MakeChar(QChar c, int style);
};
