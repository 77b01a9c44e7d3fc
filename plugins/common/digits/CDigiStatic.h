#pragma once

#include "CDigiChar.h"

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

// Shows a short text (a reading such as 12.5) as seven- or fourteen-segment characters,
// scaled to the control. Paints through an off-screen surface and never erases on its own,
// so a changing reading does not flicker; characters are rebuilt only when the text changed.
class CDigiStatic : public QWidget
{
    Q_OBJECT
    // Readable by name from outside the plug-in that holds the class (its type is hidden there).
    Q_PROPERTY(QString text READ Text WRITE SetText)
public:
    explicit CDigiStatic(QWidget* parent = nullptr);
    ~CDigiStatic() override;

    // Nothing happens when the text is the current one. "?" shows the control's own caption.
    void SetText(const QString& text);
    QString Text() const { return m_text; }
    // The caption a "?" text stands for.
    void SetWindowText(const QString& caption);
    QString WindowText() const { return m_windowText; }

    // Colours as 0x00BBGGRR values; each setter refreshes only when a value changes.
    void SetColor(std::uint32_t unlit, std::uint32_t lit);
    void SetBkColor(std::uint32_t background);
    std::uint32_t UnlitColor() const { return m_offColor; }
    std::uint32_t LitColor() const { return m_onColor; }
    std::uint32_t BkColor() const { return m_bkColor; }

    // CDigiChar::Style bits.
    int Style() const { return m_style; }
    void SetStyle(int style);
    // Repaint at once on a change instead of at the next paint.
    void SetRedrawAtOnce(bool atOnce) { m_redrawAtOnce = atOnce; }
    // Shape the control's window to the drawn segments.
    void SetWindowRegion(bool on);
    bool WindowRegion() const { return m_windowRegion; }

    // The characters the current text makes (built on demand).
    const std::vector<std::unique_ptr<CDigiChar>>& Characters();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Refresh();
    void BuildCharacters();

    QString m_text = QStringLiteral("?");
    QString m_windowText;
    bool m_modified = true;
    std::vector<std::unique_ptr<CDigiChar>> m_chars;
    std::uint32_t m_offColor = 0x003400;
    std::uint32_t m_onColor = 0x00FF00;
    std::uint32_t m_bkColor = 0x000000;
    int m_style = CDigiChar::KeepAspect | CDigiChar::BlendedPens;
    bool m_redrawAtOnce = false;
    bool m_windowRegion = false;
};
