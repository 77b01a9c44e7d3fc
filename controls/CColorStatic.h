#pragma once

#include "FrameworkApi.h"

#include <QFrame>
#include <cstdint>

class QPainter;

// The bit cell: shows one register bit as its background colour, white for 0 and light blue
// (or the owner's set colour) for 1, toggled by a click unless read-only. Used by the word
// bar, the built-in views and every plug-in.
class TAMBOR_API CColorStatic : public QFrame
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kWhite = 0xFFFFFF;    // bit 0
    static constexpr std::uint32_t kLightBlue = 0xFAC896; // bit 1 (0x00BBGGRR)

    explicit CColorStatic(QWidget* parent = nullptr);
    explicit CColorStatic(const QString& caption, QWidget* parent = nullptr);

    // The bit: 1 whenever the background is anything but white.
    bool IsSet() const { return m_bkColor != kWhite; }
    // The set colour when on, white when off; works on read-only cells too. Always repaints.
    void SetState(bool on);
    // The colour a set cell takes, by SetState and by a click (light blue unless changed).
    std::uint32_t SetColor() const { return m_setColor; }
    void SetSetColor(std::uint32_t colorRef) { m_setColor = colorRef & 0xFFFFFF; }

    std::uint32_t BkColor() const { return m_bkColor; }
    void SetBkColor(std::uint32_t colorRef);
    std::uint32_t TextColor() const { return m_textColor; }
    void SetTextColor(std::uint32_t colorRef);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The caption as the owner gave it ("IGN2\r\n0/1" shows as two lines).
    void SetWindowText(const QString& caption);
    QString GetWindowText() const { return m_caption; }
    // The caption as drawn: "\r\n" as a line break.
    const QString& ShownText() const { return m_shownCaption; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Every press of the mouse button on the cell, after any toggle. Views that want to hear
    // of clicks (the plug-ins' cells) connect to it; the host's views do not.
    void clicked();
    // The state changed because of a click.
    void toggled(bool on);

protected:
    // The caption changed: the room it takes may have too.
    virtual void CaptionChanged();
    void paintEvent(QPaintEvent* event) override;
    // Every pixel of the cell: its colour inside, the form's background under the panel's
    // edge (the cell is opaque, so nothing beneath it is drawn first).
    void PaintBackground(QPainter& painter) const;
    void mousePressEvent(QMouseEvent* event) override;
    // A fast second press counts as one more press: one toggle per press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void press();

    std::uint32_t m_bkColor = kWhite;
    std::uint32_t m_textColor = 0;
    std::uint32_t m_setColor = kLightBlue;
    bool m_readOnly = false;
    QString m_caption;
    QString m_shownCaption; // the caption with "\r\n" as a line break
};
