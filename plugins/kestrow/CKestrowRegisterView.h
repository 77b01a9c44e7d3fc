#pragma once

#include "CBaseView.h"
#include "KestrowRegisters.h"

#include <array>
#include <cstdint>
#include <functional>

class CColorStatic;
class QLineEdit;
class QRadioButton;

// The one view of Kestrow: the status latch, mode and mask registers as rows of eight cells,
// the board's digital outputs, the start-up sequence (INIT) and the dongle's PWM.
class CKestrowRegisterView : public CBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CKestrowRegisterView(QWidget* parent = nullptr);
    ~CKestrowRegisterView() override;

    CColorStatic* Cell(int row, int bit) const { return m_cells[std::size_t(row)][std::size_t(bit)]; }
    // The cells of a row as bits (a cell counts as set when it is not white).
    std::uint8_t RowBits(int row) const;
    std::uint16_t Outputs() const { return m_outputs; }
    std::uint32_t PwmWord() const { return m_pwmWord; }
    bool ReadPending(int row) const { return m_readPending[std::size_t(row)]; }

    // The pause between INIT's steps (tests put in one that records instead of waiting).
    void SetSleepFunction(std::function<void(int)> sleep) { m_sleep = std::move(sleep); }

    // The buttons' actions.
    void ReadRow(int row);
    void WriteRow(int row);
    void ClearRow(int row);
    void SetOutput(int bit, bool level);
    void RunInit();
    void StartPwm();
    void StopPwm();

protected:
    void OnInitialUpdate() override;
    void PaintReply() override;

private:
    void BuildWidgets();

    std::array<std::array<CColorStatic*, 8>, KestrowRegisters::kRows> m_cells{};
    std::array<bool, KestrowRegisters::kRows> m_readPending{};
    std::uint16_t m_outputs = 0;
    std::uint32_t m_pwmWord = 0;
    QLineEdit* m_frequency = nullptr;
    QRadioButton* m_noDesatMode = nullptr;
    std::function<void(int)> m_sleep = &CSmallBaseView::WaitProcessingEvents;
};
