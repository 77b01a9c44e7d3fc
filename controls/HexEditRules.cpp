/*
 * Decides, from the text and a selection running from s to e, which keys, typed characters, pastes
 * and menu actions a number field accepts, and converts its text between decimal and "0x" hex.
 * Every rule keeps the value within 64 bits and keeps a leading "0x" from losing its 0 or getting
 * text typed before it. The functions keep no state.
 */
#include "HexEditRules.h"

#include "NumberText.h"

namespace {
QChar at(QStringView t, qsizetype i)
{
    // Past the end this gives a null QChar, so callers may probe index 0 or 1 of short text.
    return i < t.size() ? t[i] : QChar();
}

bool startsWithPrefix(QStringView t)
{
    return t.size() >= 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X');
}

// The digits after an optional "0x" must be hex digits and fit in 64 bits.
bool digitsFit(QStringView digits, int base)
{
    qsizetype i = 0;
    // Leading zeros are skipped, so "00" followed by sixteen hex digits still fits.
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    for (qsizetype k = i; k < digits.size(); ++k) {
        const char16_t c = digits[k].unicode();
        const bool dec = c >= u'0' && c <= u'9';
        if (base == 10 ? !dec : !HexEditRules::isHexDigit(digits[k]))
            return false;
    }
    // Sixteen hex digits fill 64 bits.
    if (base == 16)
        return digits.size() - i <= 16;
    bool overflow = false;
    // Decimal text fits when leadingUInt reports no overflow.
    NumberText::leadingUInt(digits, nullptr, &overflow);
    return !overflow;
}
} // namespace

bool HexEditRules::isPrefixed(QStringView text)
{
    // Only the second character is checked for x or X.
    const QChar c1 = at(text, 1);
    return c1 == u'x' || c1 == u'X';
}

bool HexEditRules::isHexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

QString HexEditRules::replaced(QStringView text, int s, int e, QStringView insert)
{
    // Both ends are clamped, with e never below s: on "0x12", s=5 and e=2 become 4 and 4, an
    // append.
    s = qBound(0, s, int(text.size()));
    e = qBound(s, e, int(text.size()));
    return text.left(s).toString() + insert.toString() + text.mid(e).toString();
}

HexEditRules::CharAction HexEditRules::charAction(QStringView text, int s, int e, QChar ch, int maxLen)
{
    CharAction reject;
    QChar up = ch;
    // Lowercase a to f is taken as uppercase.
    if (ch.unicode() >= u'a' && ch.unicode() <= u'f')
        up = QChar(ch.unicode() - u'a' + u'A');
    const bool digit = isHexDigit(up);

    // Below the length limit, a key goes in at the selection, but not inside the prefix, where
    // both ends lie at or before index 1.
    if (text.size() < maxLen) {
        if (isPrefixed(text) && s <= 1 && e <= 1)
            return reject;
        if (!digit)
            return reject;
        // A digit that would push the value past 64 bits is refused like any other bad key.
        if (!isAcceptableText(replaced(text, s, e, QString(up)), true))
            return reject;
        return {CharKind::Accept, up};
    }
    // At the limit, a key is taken only when it replaces the whole text; a non-digit then just
    // clears it.
    if (s == 0 && e == text.size() && !text.isEmpty()) {
        // The whole text is selected: it goes, and the key is then judged on its own.
        if (!digit)
            return {CharKind::ClearThenAccept, QChar()};
        return {CharKind::ClearThenAccept, up};
    }
    return reject;
}

bool HexEditRules::keyAllowed(Key key, QStringView text, int s, int e)
{
    const bool prefixed = isPrefixed(text);
    // Each key is refused where it would take the 0 of a prefix away and leave a bare x.
    switch (key) {
    case Key::Cut: return !(prefixed && s == 0 && e == 1);
    case Key::Delete: return !(prefixed && s == 0 && e <= 1);
    case Key::Backspace: return !(prefixed && at(text, 0) == u'0' && e == 1);
    }
    return true;
}

bool HexEditRules::isValidPaste(QStringView text, int s, int e, QStringView paste)
{
    const bool prefixed = isPrefixed(text);
    // With a prefix, a paste ending at or before index 1 would fall inside it.
    if (prefixed && e <= 1)
        return false;
    qsizetype from = 0;
    if (startsWithPrefix(paste)) {
        // A pasted "0x" goes only at the start: over the whole old prefix, or at position 0 where
        // there is none.
        if (prefixed ? !(s == 0 && e >= 2) : s != 0)
            return false;
        from = 2;
    } else if (!paste.isEmpty() && (paste[0] == u'x' || paste[0] == u'X')) {
        // A paste starting with x finishes a prefix only right after a leading 0.
        if (!(at(text, 0) == u'0' && s == 1 && e >= 1))
            return false;
        from = 1;
    }
    for (qsizetype i = from; i < paste.size(); ++i) {
        if (!isHexDigit(paste[i]))
            return false;
    }
    // Judged as it will be inserted, with "0X1f" becoming "0x1F".
    return isAcceptableText(replaced(text, s, e, normalisePaste(paste)), true);
}

QString HexEditRules::normalisePaste(QStringView paste)
{
    QString out = paste.toString().toUpper();
    out.replace(QLatin1Char('X'), QLatin1Char('x'));
    return out;
}

HexEditRules::MenuState HexEditRules::menuState(QStringView text, int s, int e, bool canUndo, bool readOnly,
                                                const std::optional<QString>& clipboard)
{
    MenuState m;
    const bool selection = s != e;
    const bool prefixCut = isPrefixed(text) && s == 0 && e == 1;
    m.undo = canUndo && !readOnly;
    m.cut = selection && !readOnly && !prefixCut;
    m.copy = selection;
    m.paste = clipboard.has_value() && !readOnly && isValidPaste(text, s, e, *clipboard);
    m.del = m.cut;
    // Offered only while some of the text is not yet selected.
    m.selectAll = !text.isEmpty() && !(s == 0 && e == text.size());
    m.convert = canConvert(text);
    return m;
}

std::uint64_t HexEditRules::getValue(QStringView text, bool hexMode)
{
    if (!hexMode)
        return NumberText::leadingUInt(text);
    const QStringView digits = startsWithPrefix(text) ? text.mid(2) : text;
    // Only hex digits follow, so a leading "0x" inside `digits` cannot be taken twice.
    if (!digits.isEmpty() && !isHexDigit(digits[0]))
        return 0;
    return NumberText::leadingHex(digits);
}

bool HexEditRules::canConvert(QStringView text)
{
    // "0x" alone has no digits to convert.
    return !text.isEmpty() && text != u"0x";
}

std::optional<QString> HexEditRules::convert(QStringView text, bool hexMode)
{
    if (!canConvert(text))
        return std::nullopt;
    const std::uint64_t value = getValue(text, hexMode);
    // Hex text becomes decimal and decimal becomes hex: "0x1F" gives "31", "255" gives "0xFF".
    if (hexMode)
        return QString::number(value);
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

QString HexEditRules::setLimit(const QString& text, int n)
{
    if (n < 0)
        n = 0;
    // Keeps the last n characters: "0x1234" with n=4 gives "1234"; a negative n gives empty text.
    return text.size() > n ? text.right(n) : text;
}

bool HexEditRules::isAcceptableText(QStringView text, bool hexMode)
{
    if (!hexMode)
        return digitsFit(text, 10);
    return digitsFit(startsWithPrefix(text) ? text.mid(2) : text, 16);
}
