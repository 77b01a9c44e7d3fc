#include "CSpiWordBar.h"

#include "CColorStatic.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
// Grid column of a bit: the MSB on the left, a spacer column at every byte boundary.
int columnOf(int bit)
{
    const int fromLeft = CSpiWordBar::kBits - 1 - bit;
    return fromLeft + fromLeft / 8;
}
constexpr int kLastColumn = CSpiWordBar::kBits - 1 + (CSpiWordBar::kBits - 1) / 8;
} // namespace

CSpiWordBar::CSpiWordBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpiWordBar"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(2);

    auto* sentLabel = new QLabel(QStringLiteral("SPI Word Sent"), this);
    auto* receivedLabel = new QLabel(QStringLiteral("SPI Word Received"), this);
    grid->addWidget(sentLabel, 0, kLastColumn - 9, 1, 10, Qt::AlignRight);
    grid->addWidget(receivedLabel, 2, kLastColumn - 9, 1, 10, Qt::AlignRight);

    for (int bit = 0; bit < kBits; ++bit) {
        auto make = [&](int row) {
            auto* cell = new CColorStatic(QString::number(bit), this);
            cell->SetReadOnly(true);
            cell->setFixedSize(24, 24);
            grid->addWidget(cell, row, columnOf(bit));
            return cell;
        };
        m_sent[std::size_t(bit)] = make(1);
        m_received[std::size_t(bit)] = make(3);
    }
    for (int b = 1; b < kBits / 8; ++b)
        grid->setColumnMinimumWidth(columnOf(8 * b) - 1, 10);
    // The lamps keep their spacing; extra width goes to the right of the bar.
    grid->setColumnStretch(kLastColumn + 1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_spi0 = new QRadioButton(QStringLiteral("SPI 0"), this);
    m_spi1 = new QRadioButton(QStringLiteral("SPI 1"), this);
    m_ports = new QButtonGroup(this);
    m_ports->addButton(m_spi0, kIdSpi0);
    m_ports->addButton(m_spi1, kIdSpi1);
    m_spi0->setChecked(true);
    m_spi0->hide();
    m_spi1->hide();
    bottom->addWidget(m_spi0);
    bottom->addWidget(m_spi1);
    bottom->addSpacing(12);
    for (int i = 0; i < 2; ++i) {
        auto* cell = new CColorStatic(this);
        cell->SetReadOnly(true);
        cell->setFixedSize(16, 16);
        cell->SetBkColor(i == 0 ? CColorStatic::kWhite : CColorStatic::kLightBlue);
        m_legend[std::size_t(i)] = cell;
        bottom->addWidget(cell);
        bottom->addWidget(new QLabel(i == 0 ? QStringLiteral("= 0") : QStringLiteral("= 1"), this));
        bottom->addSpacing(8);
    }
    grid->addLayout(bottom, 4, 0, 1, kLastColumn + 1);
    connect(m_ports, &QButtonGroup::idClicked, this, &CSpiWordBar::portCommand);
}

void CSpiWordBar::SetWordLength(int n)
{
    if (n != 8 && n != 16 && n != 24 && n != 32 && n != 40)
        return;
    for (int bit = 8; bit < kBits; ++bit) {
        const bool show = bit < n;
        m_sent[std::size_t(bit)]->setVisible(show);
        m_received[std::size_t(bit)]->setVisible(show);
    }
}

void CSpiWordBar::ShowPortButtons(bool show)
{
    m_spi0->setVisible(show);
    m_spi1->setVisible(show);
}
