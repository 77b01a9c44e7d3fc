#pragma once

#include "FrameworkApi.h"

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

// One state of a lamp button: its text and face colours and an optional icon.
struct LedData
{
    QColor crText;
    QColor crFace;
    QIcon hIcon;
    int cxIcon = 0;
    int cyIcon = 0;
};

// A push button that draws itself as an indicator lamp with a caption: each state has its own
// text colour, face colour and icon. With a flash timer id set it returns by itself to a rest
// state one flash period after entering any other state. Used by several plug-ins' views.
class TAMBOR_API CLedButton : public QPushButton
{
    Q_OBJECT
public:
    // Consulted on every state change with (requested, current, 0); its answer is applied.
    using StateFilter = std::function<int(int requested, int current, int reserved)>;

    explicit CLedButton(QWidget* parent = nullptr);
    explicit CLedButton(const QString& caption, QWidget* parent = nullptr);
    ~CLedButton() override;

    // Changes the lamp. The current state again changes nothing; a state outside the table
    // keeps the current one but still restarts a configured flash and repaints.
    void SetLedState(int state);
    int GetLedState() const { return m_nState; }
    int StateCount() const { return m_nStateCount; }

    // The icon of a state, drawn at its own size. False for a state outside the table, or an
    // icon whose size cannot be read (the state is then left without one). A null icon leaves
    // the state without an icon and counts as success.
    bool SetStateIcon(int state, const QIcon& icon);
    void ClearStateIcon(int state);
    // Colours given as 0x00BBGGRR values; a state outside the table is ignored.
    void SetStateColors(int state, std::uint32_t textColorRef, std::uint32_t faceColorRef);
    // Every state back to the palette's button text and face colours.
    void ResetStateColors(bool repaint);
    const LedData& StateData(int state) const { return m_states.at(std::size_t(state)); }

    // Flashing: a non-zero id turns it on (the number itself means nothing here).
    void SetFlashTimerId(unsigned id) { m_nTimerId = id; }
    unsigned FlashTimerId() const { return m_nTimerId; }
    void SetFlashMs(unsigned ms) { m_nFlashMs = ms; }
    unsigned FlashMs() const { return m_nFlashMs; }
    void SetRestState(int state) { m_nRestState = state; }
    int RestState() const { return m_nRestState; }
    bool Flashing() const { return m_flashTimer.isActive(); }
    void SetStateFilter(StateFilter filter) { m_pStateFilter = std::move(filter); }

    // Icon on the right and the caption left of it (instead of icon left, caption right).
    void SetLeftText(bool leftText);
    bool LeftText() const { return m_leftText; }
    // Horizontal placement of the caption in its room: Qt::AlignLeft (the default),
    // Qt::AlignHCenter or Qt::AlignRight.
    void SetTextAlignment(Qt::Alignment alignment);
    Qt::Alignment TextAlignment() const { return m_alignment; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Paints the face of the current state (the palette's face colour for a state outside the
    // table). Derived lamps may paint a background of their own.
    virtual void DrawBackground(QPainter& painter, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool ValidState(int state) const { return unsigned(state) < unsigned(m_nStateCount); }
    void EndFlash();

    std::vector<LedData> m_states;
    int m_nState = 0;
    int m_nStateCount = 2;
    QTimer m_flashTimer;
    unsigned m_nFlashMs = 150;
    unsigned m_nTimerId = 0;
    int m_nRestState = 0;
    StateFilter m_pStateFilter;
    bool m_leftText = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
