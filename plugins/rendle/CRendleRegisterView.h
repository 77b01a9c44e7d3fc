#pragma once

#include "CBaseView.h"
#include "Poller.h"
#include "RendleBridge.h"
#include "RendleFields.h"
#include "RendleReadSlot.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

class CColorStatic;
class CDigiStatic;
class CDutySlider;
class CLedButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The one view of Rendle: the H-bridge driver's four registers as rows of thirteen cells,
// the combos that edit their fields, the "Parallel Control" panel that drives the bridge
// through the dongle's outputs and PWM, the fault lamp and the load current.
//
// While the view is shown it polls: first it reads the registers 3, 2, 0 and 1, then it asks
// the dongle for its fault input every 500 ms. The continuous current reading, once switched
// on, also runs only while the view is shown. Both run on timers of the interface thread, so
// they stop with the view and never send for a view that is gone.
class CRendleRegisterView : public CBaseView
{
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int kReadSpacingMs = 100;
    static constexpr int kPollMs = 500;
    static constexpr std::uint8_t kAdcCommand = 1, kAdcLoadCurrent = 7, kInputCommand = 2;

    Q_INVOKABLE explicit CRendleRegisterView(QWidget* parent = nullptr);
    ~CRendleRegisterView() override;

    // ---- State, for tests -------------------------------------------------------------------
    const RendleFields& Fields() const { return m_fields; }
    const RendleBridge& Bridge() const { return m_bridge; }
    CColorStatic* Cell(int reg, int bit) const { return m_cells[std::size_t(reg)][std::size_t(bit)]; }
    QComboBox* ComboBox(RendleFields::Combo combo) const { return m_combos[std::size_t(combo)]; }
    CLedButton* StatusLamp() const { return m_lamp; }
    CDigiStatic* CurrentDisplay() const { return m_display; }
    // The register being read, -1 when none.
    int Reading() const { return m_slot.Active() ? m_slot.Register() : -1; }
    Poller& StatusPoller() { return m_statusPoller; }
    Poller& CurrentPoller() { return m_currentPoller; }
    bool ContinuousCurrent() const { return m_adcContinuous; }
    // The clock of owed replies and of the read in hand.
    void SetClock(Clock now);

    // ---- The buttons' actions ---------------------------------------------------------------
    void ReadRegister(int reg);
    void WriteRegister(int reg);
    void ClearRegister(int reg);
    void ChooseEntry(RendleFields::Combo combo, int index);
    void ReadCurrent();
    void ToggleContinuousCurrent();

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    void PaintReply() override;
    void OnAdcValue(float value) override;
    void OnDigitalInput(bool on) override;

private:
    void BuildWidgets();
    QWidget* BuildRegisterBox(int reg, QWidget* parent);
    QWidget* BuildSettingsBox(QWidget* parent);
    QWidget* BuildParallelBox(QWidget* parent);
    QWidget* BuildCurrentBox(QWidget* parent);
    QComboBox* MakeCombo(RendleFields::Combo combo, QWidget* parent);

    // One frame; every frame carries a tag of its own so its reply can be told apart.
    // The frame's key on the wire, 0 when not sent.
    WireLedger::Key SendFrame(std::uint16_t word, bool readFrame, WireLedger::TurnRule turn = {});
    // Cells, combos and "Recirculation" as the fields hold them.
    void ShowFields();
    RendleBridge::Controls Controls() const;
    int PollStep();
    int CurrentStep();

    RendleFields m_fields;
    RendleBridge m_bridge;
    RendleReadSlot m_slot;
    int m_nextTag = 0;
    Clock m_now = [] { return std::chrono::steady_clock::now(); };
    bool m_shown = false;
    bool m_adcContinuous = false;
    int m_firstPass = 0; // first-pass reads done in the current run of the poller
    Poller m_statusPoller;
    Poller m_currentPoller;

    std::array<std::array<CColorStatic*, RendleRegisters::kCells>, RendleRegisters::kRows> m_cells{};
    std::array<QComboBox*, RendleFields::kCombos> m_combos{};
    QRadioButton* m_forward = nullptr;
    QRadioButton* m_enableYes = nullptr;
    QRadioButton* m_disableNo = nullptr;
    QLineEdit* m_frequency = nullptr;
    CDutySlider* m_duty = nullptr;
    QPushButton* m_readCurrent = nullptr;
    QPushButton* m_continuous = nullptr;
    CLedButton* m_lamp = nullptr;
    CDigiStatic* m_display = nullptr;
    QLabel* m_currentText = nullptr;
};
