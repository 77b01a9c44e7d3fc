#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

class CColorStatic;
class QButtonGroup;
class QRadioButton;

// The "SPI Words" bar: the bits of the last word sent and received as two rows of 40 lamps
// (bit 0 on the right), a legend, and the hidden "SPI 0"/"SPI 1" port buttons.
class CSpiWordBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBits = 40;
    static constexpr int kIdSpi0 = 2432;
    static constexpr int kIdSpi1 = 2433;

    explicit CSpiWordBar(QWidget* parent = nullptr);

    // Shows bits 0..n-1 of both rows for n = 8, 16, 24, 32 or 40; any other n changes
    // nothing. Bits 0..7 are never hidden.
    void SetWordLength(int n);

    // Captions of the received row: bit i shows captions[i], or its bit number where that is
    // missing or empty. The lamps keep their size; their font gets as small as it must for
    // every caption to show whole.
    void SetReceivedCaptions(const QStringList& captions);

    CColorStatic* sentCell(int bit) const { return m_sent[std::size_t(bit)]; }
    CColorStatic* receivedCell(int bit) const { return m_received[std::size_t(bit)]; }
    CColorStatic* legendCell(int i) const { return m_legend[std::size_t(i)]; }
    QRadioButton* spi0() const { return m_spi0; }
    QRadioButton* spi1() const { return m_spi1; }
    void ShowPortButtons(bool show);

Q_SIGNALS:
    // A port button was clicked by the user (2432 or 2433).
    void portCommand(int id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitCaptions();

    std::array<CColorStatic*, kBits> m_sent{};
    std::array<CColorStatic*, kBits> m_received{};
    std::array<CColorStatic*, 2> m_legend{};
    QRadioButton* m_spi0 = nullptr;
    QRadioButton* m_spi1 = nullptr;
    QButtonGroup* m_ports = nullptr;
};
