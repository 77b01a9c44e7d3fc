#pragma once

#include "CFormView.h"
#include "GenericRepeatWorker.h"
#include "GenericWord.h"
#include "GenericWordSnapshot.h"

#include <array>
#include <atomic>

class CHexEdit;
class CTamborDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class GenericLogView;
class QListWidget;
class QPushButton;
class QRadioButton;

// The generic "Single Command" view: one SPI word of 8 to 40 bits entered bit by bit or in
// hexadecimal, sent once or continuously, the session log of words sent and received, the
// dongle's nine digital outputs, its ADC and the document's quick commands.
class CTamborView : public CFormView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CTamborView(QWidget* parent = nullptr);
    ~CTamborView() override;

    static constexpr int kOutputCount = 9;

    // Sends the word once with the application's current length; false when the send failed.
    bool SendOnce();
    // Checks the radio of n (8, 16, 24, 32 or 40) and shows that many bits.
    void SelectWordLength(int n);
    // Pin labels from the document's pin names (also after the pin-label page's OK).
    void RefreshPinLabels();
    // The part of the initial update that copies the document in again (new or opened file).
    void RefreshFromDocument();
    // Called by the frame on each firmware-version reply. The ADC controls are shown only
    // with firmware 5 or above and the marker file; the SPI port radios never (the word bar
    // carries the port choice), so only hiding them does anything.
    Q_INVOKABLE void ShowAdcControls(bool show);
    Q_INVOKABLE void ShowPortControls(bool show);

    // Ends continuous sending and reading and joins both workers (the application may call
    // it at exit before it stops the reader; the destructor does it too).
    Q_INVOKABLE void StopWorkers();

    bool SendingContinuously() const { return m_sendContinuously; }
    bool ReadingAdcContinuously() const { return m_adcContinuously; }
    QStringList LogLines() const;

protected:
    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnWordSent(WPARAM wParam, LPARAM lParam) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    CTamborDoc* Document() const;
    void MarkModified();
    int CurrentLength() const;

    void OnWordLength(int n);
    void OnBinary();
    void OnHex();
    void ApplyBinary();
    void ApplyHex();
    void ShowWordBits(int n);
    void ShowWordBarLength(int n);
    void OnBitButton(int i);
    bool BinaryMode() const;
    GenericWord::Bits ButtonBits() const;
    void SetButtonBits(const GenericWord::Bits& bits, int count);
    void UpdateSnapshot();

    void OnSendContinuously();
    void OnContinuousSendEnded();
    void RestoreSendButtons();
    void AppendLogLine(int count, const std::uint8_t* bits, const char* suffix);
    void OnSaveLog();

    void SetOutputPin(int n, bool high);

    void OnReadAdc();
    void OnReadAdcContinuously();
    void OnAdcReadingEnded();
    void RestoreAdcButtons();
    static void WriteAdcRequest(int channel);

    void FillQuickCommands();
    void OnQuickCommandSelected();
    void OnSaveQuickCommand();
    void OnDeleteQuickCommand();

    // Members the word entry and its neighbours use.
    CHexEdit* m_hexWord = nullptr;
    std::array<QLabel*, kOutputCount> m_pinLabels{};
    QCheckBox* m_disableLogging = nullptr;
    QRadioButton* m_spi0 = nullptr;
    QRadioButton* m_spi1 = nullptr;
    QComboBox* m_adcChannel = nullptr;
    bool m_sendContinuously = false;
    bool m_loggingEnabled = false;
    bool m_adcContinuously = false;
    bool m_initialised = false;
    bool m_fillingQuickList = false; // the view's own changes of the quick-command list

    std::array<QPushButton*, GenericWord::kButtonCount> m_bitButtons{};
    std::array<QLabel*, GenericWord::kButtonCount> m_bitLabels{};
    QButtonGroup* m_lengthGroup = nullptr;
    QRadioButton* m_binary = nullptr;
    QRadioButton* m_hex = nullptr;
    QPushButton* m_sendOnce = nullptr;
    QPushButton* m_sendContinuouslyButton = nullptr;
    GenericLogView* m_log = nullptr;

    std::array<QPushButton*, kOutputCount> m_highButtons{};
    std::array<QPushButton*, kOutputCount> m_lowButtons{};
    QListWidget* m_quickList = nullptr;
    QLineEdit* m_quickName = nullptr;
    QPushButton* m_readAdc = nullptr;
    QPushButton* m_readAdcContinuouslyButton = nullptr;
    QLabel* m_adcValue = nullptr;
    QLabel* m_adcChannelLabel = nullptr;

    // What the workers read instead of widgets.
    GenericWordSnapshot m_snapshot;
    std::atomic<int> m_adcChannelIndex{0};
    GenericRepeatWorker m_sender;
    GenericRepeatWorker m_adcReader;
};
