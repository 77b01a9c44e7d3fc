/*
 * A line edit holding one number in hex or decimal, where every edit passes HexEditRules before it
 * is made and HexTextValidator refuses any other text. An edit made in decimal mode runs inside a
 * DecimalEdit scope: the text is first converted to hex, the edit is checked and applied there,
 * and if the text did not change the decimal text and selection come back. Any text change not
 * made by Convert or by that restore switches the field to hex mode, and the colours follow the
 * mode.
 */
#include "CHexEdit.h"

#include "ColorRef.h"
#include "HexEditRules.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>

namespace {
// The last word on every edit path Qt offers (word deletion, undo stacks, anything we did not
// filter by hand): a text the field may not hold never gets in.
class HexTextValidator : public QValidator
{
public:
    explicit HexTextValidator(CHexEdit* edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString& input, int&) const override
    {
        // Asks the edit for its current mode at each check, so the same validator works after
        // Convert.
        return HexEditRules::isAcceptableText(input, m_edit->IsHexMode()) ? Acceptable : Invalid;
    }

private:
    CHexEdit* m_edit;
};

// Empty optional when the clipboard or selection holds no text at all.
std::optional<QString> clipboardText(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

// True for keys that would change the text: standard edit shortcuts, Backspace, Delete and any
// printable character.
bool isEditingKey(QKeyEvent* event)
{
    static const QKeySequence::StandardKey edits[] = {
        QKeySequence::Paste,           QKeySequence::Cut,
        QKeySequence::Delete,          QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : edits) {
        if (event->matches(key))
            return true;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    // A printable character: code 32 or above and not DEL (0x7F).
    return !text.isEmpty() && text[0].unicode() >= 32 && text[0] != QChar(0x7F);
}
} // namespace

// Scoped guard: in decimal mode the constructor saves the text and selection and converts to hex;
// the destructor restores the decimal form only when the text is still that hex text, that is when
// the edit was refused or changed nothing.
class CHexEdit::DecimalEdit
{
public:
    explicit DecimalEdit(CHexEdit* edit) : m_edit(edit), m_active(!edit->m_hexMode)
    {
        if (!m_active)
            return;
        m_text = edit->text();
        m_hadSelection = edit->selectionRange(&m_s, &m_e);
        // The setText in leaveDecimalMode reaches onTextChanged with m_converting false, which is
        // what sets m_hexMode to true.
        edit->leaveDecimalMode();
        m_hexText = edit->text();
    }
    ~DecimalEdit()
    {
        // Nothing to restore outside decimal mode, or when the edit changed the text, in which
        // case the field stays in hex.
        if (!m_active || !m_edit->m_hexMode || m_edit->text() != m_hexText)
            return;
        m_edit->m_hexMode = false; // before the text, as in Convert()
        // Keeps onTextChanged from switching back to hex for this restore.
        m_edit->m_converting = true;
        m_edit->setText(m_text);
        m_edit->m_converting = false;
        m_edit->applyColors();
        // The saved positions belong to the decimal text, which is the text put back.
        if (m_hadSelection)
            m_edit->setSelection(m_s, m_e - m_s);
        else
            m_edit->setCursorPosition(m_s);
    }
    DecimalEdit(const DecimalEdit&) = delete;
    DecimalEdit& operator=(const DecimalEdit&) = delete;

private:
    CHexEdit* m_edit;
    bool m_active;
    bool m_hadSelection = false;
    QString m_text;
    QString m_hexText;
    int m_s = 0;
    int m_e = 0;
};

CHexEdit::CHexEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new HexTextValidator(this));
    // Text may only arrive through the checked paths.
    setAcceptDrops(false);
    setDragEnabled(false);
    // Composed input would bypass keyPressEvent's checks; inputMethodEvent also drops anything
    // that arrives.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QLineEdit::textChanged, this, &CHexEdit::onTextChanged);
    applyColors();
}

CHexEdit::~CHexEdit() = default;

std::uint64_t CHexEdit::GetValue() const
{
    // Read in the current mode, so "FF" in hex and "255" in decimal give the same value.
    return HexEditRules::getValue(text(), m_hexMode);
}

bool CHexEdit::SetLimit(int n)
{
    // Clamped to 0..255; a current text that no longer fits is cut by HexEditRules::setLimit. The
    // result is always true.
    m_maxLength = qBound(0, n, 255);
    const QString limited = HexEditRules::setLimit(text(), m_maxLength);
    if (limited != text())
        setText(limited);
    return true;
}

bool CHexEdit::IsValidPaste(const QString& paste) const
{
    int s = 0, e = 0;
    // With no selection both ends are the cursor, so the paste is checked as an insertion there.
    selectionRange(&s, &e);
    return HexEditRules::isValidPaste(text(), s, e, paste);
}

void CHexEdit::Convert()
{
    // No optional means the text has no form in the other mode and nothing changes.
    const std::optional<QString> converted = HexEditRules::convert(text(), m_hexMode);
    if (!converted)
        return;
    // The mode changes before the text, so whoever reads the value on the change signal
    // already reads the new text in its own mode.
    m_hexMode = !m_hexMode;
    m_converting = true;
    setText(*converted); // also clears the undo history: undo cannot bring back a text in the wrong mode
    m_converting = false;
    applyColors();
}

bool CHexEdit::PasteChecked()
{
    const std::optional<QString> paste = clipboardText(QClipboard::Clipboard);
    // A read-only field or a clipboard without text pastes nothing.
    if (!paste || isReadOnly())
        return false;
    return pasteText(*paste);
}

bool CHexEdit::pasteText(const QString& paste)
{
    // Created first, so the paste is checked against and inserted into the hex form of a decimal
    // text.
    DecimalEdit decimal(this);
    if (!IsValidPaste(paste))
        return false;
    insert(HexEditRules::normalisePaste(paste));
    return true;
}

void CHexEdit::SetHexColors(std::uint32_t textColor, std::uint32_t background)
{
    m_hexText = textColor;
    m_hexBk = background;
    applyColors();
}

void CHexEdit::SetDecColors(std::uint32_t textColor, std::uint32_t background)
{
    m_decText = textColor;
    m_decBk = background;
    applyColors();
}

void CHexEdit::onTextChanged()
{
    // Every other change, typed, pasted or set by code, puts the field in hex mode.
    if (!m_converting)
        setHexMode(true);
    Q_EMIT changed();
}

void CHexEdit::setHexMode(bool hex)
{
    m_hexMode = hex;
    applyColors();
}

void CHexEdit::applyColors()
{
    // Only the enabled looks: a disabled field keeps the style's greyed colours, so it looks
    // disabled.
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, fromColorRef(m_hexMode ? m_hexBk : m_decBk));
        pal.setColor(group, QPalette::Text, fromColorRef(m_hexMode ? m_hexText : m_decText));
    }
    setPalette(pal);
    update();
}

void CHexEdit::leaveDecimalMode()
{
    if (m_hexMode)
        return;
    int s = 0, e = 0;
    selectionRange(&s, &e);
    // An empty text never counts as wholly selected, so it ends with the cursor at the end.
    const bool wholeSelected = s == 0 && e == text().size() && !text().isEmpty();
    // Example: decimal "255" gives the value 255 and the text "FF".
    setText(QString::number(GetValue(), 16).toUpper());
    if (wholeSelected)
        selectAll();
    else
        end(false);
}

bool CHexEdit::selectionRange(int* s, int* e) const
{
    if (hasSelectedText()) {
        *s = selectionStart();
        *e = selectionEnd();
        return true;
    }
    *s = *e = cursorPosition();
    return false;
}

void CHexEdit::keyPressEvent(QKeyEvent* event)
{
    // Navigation, copying and other non-editing keys go to QLineEdit unchanged, as does everything
    // in a read-only field.
    if (isReadOnly() || !isEditingKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // Every check below sees the hex text and its positions.
    DecimalEdit decimal(this);

    if (event->matches(QKeySequence::Paste)) {
        PasteChecked();
        return;
    }
    int s = 0, e = 0;
    selectionRange(&s, &e);
    const QString t = text();
    if (event->matches(QKeySequence::Cut)) {
        if (HexEditRules::keyAllowed(HexEditRules::Key::Cut, t, s, e))
            cut();
        return;
    }
    if (event->key() == Qt::Key_Delete && !HexEditRules::keyAllowed(HexEditRules::Key::Delete, t, s, e))
        return;
    if (event->key() == Qt::Key_Backspace &&
        !HexEditRules::keyAllowed(HexEditRules::Key::Backspace, t, s, e))
        return;

    const QString typed = event->text();
    // Ctrl or Meta combinations are never typed as characters; they fall through to QLineEdit.
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!control && !typed.isEmpty() && typed[0].unicode() >= 32 && typed[0] != QChar(0x7F)) {
        const HexEditRules::CharAction action = HexEditRules::charAction(t, s, e, typed[0], m_maxLength);
        switch (action.kind) {
        case HexEditRules::CharKind::Reject: return;
        case HexEditRules::CharKind::Accept: insert(QString(action.ch)); return;
        case HexEditRules::CharKind::ClearThenAccept:
            // A null character means the rule only clears the selection.
            if (action.ch.isNull())
                del();
            else
                insert(QString(action.ch));
            return;
        }
        return;
    }
    // Deletions and the like: the validator refuses any result that is not a hex text.
    QLineEdit::keyPressEvent(event);
}

QMenu* CHexEdit::CreateContextMenu(QWidget* parent)
{
    int s = 0, e = 0;
    selectionRange(&s, &e);
    const HexEditRules::MenuState state = HexEditRules::menuState(
        text(), s, e, isUndoAvailable(), isReadOnly(), clipboardText(QClipboard::Clipboard));

    auto* menu = new QMenu(parent);
    // Each action is enabled from the menu state taken when the menu is built, but Cut and Delete
    // check the rules again when run.
    auto add = [&](const QString& label, bool enabled, auto fn) {
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, fn);
        return action;
    };
    add(QStringLiteral("&Undo"), state.undo, [this] { undo(); });
    menu->addSeparator();
    add(QStringLiteral("Cu&t"), state.cut, [this] {
        // The same decimal-to-hex scope as a key press, since the menu can edit a decimal text.
        DecimalEdit decimal(this);
        int s = 0, e = 0;
        selectionRange(&s, &e);
        if (HexEditRules::keyAllowed(HexEditRules::Key::Cut, text(), s, e))
            cut();
    });
    add(QStringLiteral("&Copy"), state.copy, [this] { copy(); });
    add(QStringLiteral("&Paste"), state.paste, [this] { PasteChecked(); });
    add(QStringLiteral("&Delete"), state.del, [this] {
        DecimalEdit decimal(this);
        int s = 0, e = 0;
        selectionRange(&s, &e);
        if (HexEditRules::keyAllowed(HexEditRules::Key::Cut, text(), s, e))
            del();
    });
    menu->addSeparator();
    add(QStringLiteral("Select &All"), state.selectAll, [this] { selectAll(); });
    menu->addSeparator();
    add(QStringLiteral("Con&vert"), state.convert, [this] { Convert(); });
    return menu;
}

void CHexEdit::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::PopupFocusReason);
    QMenu* menu = CreateContextMenu(this);
    menu->exec(event->globalPos());
    delete menu;
}

void CHexEdit::mousePressEvent(QMouseEvent* event)
{
    // The middle button pastes the primary selection; that goes through the same check.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CHexEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a selection clipboard get no middle-button paste.
    if (isReadOnly() || !clipboard->supportsSelection())
        return;
    const std::optional<QString> paste = clipboardText(QClipboard::Selection);
    if (!paste)
        return;
    DecimalEdit decimal(this);
    // The click position is taken after the conversion, so it falls in the hex text the paste is
    // checked against.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    pasteText(*paste);
}

void CHexEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Input methods are switched off; anything that still arrives is dropped.
    event->ignore();
}
