#pragma once

#include "FrameworkApi.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// What the hex entry field lets through, without a widget. S and E are the start and end of
// the selection (equal at a plain caret), T the field's text. T is "prefixed" when its second
// character is 'x' or 'X'; the prefix can only arrive by pasting and nothing may be typed,
// cut, deleted or pasted into it.
class TAMBOR_API HexEditRules
{
public:
    enum class CharKind { Reject, Accept, ClearThenAccept };
    struct CharAction
    {
        CharKind kind = CharKind::Reject;
        QChar ch; // the character to insert (a-f upper-cased)
    };

    // Editing keys that may touch the prefix.
    enum class Key { Cut, Delete, Backspace };

    struct MenuState
    {
        bool undo = false;
        bool cut = false;
        bool copy = false;
        bool paste = false;
        bool del = false;
        bool selectAll = false;
        bool convert = false;
    };

    static bool isPrefixed(QStringView text);
    static bool isHexDigit(QChar ch);

    // A printable character typed at selection [s, e) with the typing limit maxLen.
    static CharAction charAction(QStringView text, int s, int e, QChar ch, int maxLen);
    // Whether an editing key may go ahead.
    static bool keyAllowed(Key key, QStringView text, int s, int e);
    // Whether `paste` may replace the selection [s, e). Its length is not limited, but the
    // result must still fit in 64 bits.
    static bool isValidPaste(QStringView text, int s, int e, QStringView paste);
    // Pasted text as it goes in: upper-case digits, a lower-case 'x'.
    static QString normalisePaste(QStringView paste);
    // `clipboard` is empty when the clipboard holds no text.
    static MenuState menuState(QStringView text, int s, int e, bool canUndo, bool readOnly,
                               const std::optional<QString>& clipboard);

    // Hexadecimal mode: hex with an optional "0x"; decimal mode: decimal. No number gives 0.
    static std::uint64_t getValue(QStringView text, bool hexMode);
    // The text "Convert" turns T into: hex -> decimal digits, decimal -> "0x" + hex digits.
    // Nothing when there is nothing to convert (empty text or a bare "0x").
    static std::optional<QString> convert(QStringView text, bool hexMode);
    static bool canConvert(QStringView text);
    // The rightmost n characters.
    static QString setLimit(const QString& text, int n);

    // Every text the field may hold: an optional "0x" then hex digits (decimal digits in
    // decimal mode), with a value that fits in 64 bits.
    static bool isAcceptableText(QStringView text, bool hexMode);
    // T with [s, e) replaced by `insert`.
    static QString replaced(QStringView text, int s, int e, QStringView insert);
};
