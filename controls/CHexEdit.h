#pragma once

#include "FrameworkApi.h"

#include <QLineEdit>
#include <cstdint>

class QMenu;

// The entry field for a hexadecimal number: only hex digits get in (a-f upper-cased), an
// optional "0x" may arrive only by pasting and is then protected, typing stops at the field's
// own limit, pasted text is checked on every path (keys, menu, middle click) and the value is
// handed out as an unsigned 64-bit number.
//
// "Convert" shows the value in decimal; the field then stays in decimal mode (its decimal
// colours, GetValue() reads decimal) until the next edit, which first turns the text back into
// hex. So the value given is always the value shown.
class TAMBOR_API CHexEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CHexEdit(QWidget* parent = nullptr);
    ~CHexEdit() override;

    // The text as a number: hex (optional "0x"), or decimal after "Convert". No number gives 0.
    std::uint64_t GetValue() const;
    // The typing limit; a longer text keeps its rightmost n characters.
    bool SetLimit(int n);
    int Limit() const { return m_maxLength; }

    // Programmatic text; any change of the text returns the field to hex mode.
    void SetWindowText(const QString& text) { setText(text); }
    QString GetWindowText() const { return text(); }

    bool IsHexMode() const { return m_hexMode; }
    // Whether `paste` may replace the current selection.
    bool IsValidPaste(const QString& paste) const;
    // The "Convert" command.
    void Convert();
    // Pastes the clipboard's text if it passes the check; false if refused.
    bool PasteChecked();

    // Colours as 0x00BBGGRR.
    void SetHexColors(std::uint32_t text, std::uint32_t background);
    void SetDecColors(std::uint32_t text, std::uint32_t background);

    // The context menu as it would open now (its actions carry out the commands). Owned by
    // the caller.
    QMenu* CreateContextMenu(QWidget* parent = nullptr);

Q_SIGNALS:
    // Every change of the text, by the user or the program.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void onTextChanged();
    void setHexMode(bool hex);
    void applyColors();
    // Before an edit in decimal mode: the text goes back to hex so the edit works on hex.
    void leaveDecimalMode();
    // Leaves decimal mode for the length of an edit; an edit that is refused or changes
    // nothing brings the decimal text back.
    class DecimalEdit;
    bool pasteText(const QString& paste);
    bool selectionRange(int* s, int* e) const;

    std::uint32_t m_hexText = 0x84734A;
    std::uint32_t m_hexBk = 0xDCF7DB;
    std::uint32_t m_decText = 0x0A61C0;
    std::uint32_t m_decBk = 0xAAF4FB;
    bool m_hexMode = true;
    bool m_converting = false;
    int m_maxLength = 2;
};
