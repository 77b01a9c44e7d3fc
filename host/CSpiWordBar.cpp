#include "CSpiWordBar.h"

#include "CColorStatic.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {
// Grid column of a bit: the MSB on the left, a spacer column at every byte boundary.
int columnOf(int bit)
{
    const int fromLeft = CSpiWordBar::kBits - 1 - bit;
    return fromLeft + fromLeft / 8;
}
constexpr int kLastColumn = CSpiWordBar::kBits - 1 + (CSpiWordBar::kBits - 1) / 8;

// Room for two short lines ("Safe" over "-G"); forty lamps of it still fit a 1280-pixel window.
constexpr int kLampSide = 28;
// Between a caption and the lamp's frame, each side.
constexpr int kCaptionPad = 1;
// The lamp font gets no smaller than this; a caption that does not fit even so widens the lamps.
constexpr qreal kSmallestPointSize = 6.0;

// The caption's extent in `font`, laid out as the lamp draws it.
QSize captionSize(const QFont& font, const CColorStatic* lamp)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignCenter, lamp->ShownText()).size();
}

// One step smaller; false when the font is as small as a lamp font gets.
bool shrink(QFont& font)
{
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() <= kSmallestPointSize)
            return false;
        font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.5));
        return true;
    }
    if (font.pixelSize() <= 8)
        return false;
    font.setPixelSize(font.pixelSize() - 1);
    return true;
}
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
            grid->addWidget(cell, row, columnOf(bit));
            return cell;
        };
        m_sent[std::size_t(bit)] = make(1);
        m_received[std::size_t(bit)] = make(3);
    }
    for (int b = 1; b < kBits / 8; ++b)
        grid->setColumnMinimumWidth(columnOf(8 * b - 1) - 1, 10);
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
    FitCaptions();
}

void CSpiWordBar::SetReceivedCaptions(const QStringList& captions)
{
    for (int bit = 0; bit < kBits; ++bit) {
        const QString caption = bit < captions.size() ? captions[bit] : QString();
        m_received[std::size_t(bit)]->SetWindowText(caption.isEmpty() ? QString::number(bit) : caption);
    }
    FitCaptions();
}

// One font and one size for all lamps, so that the rows stay even: the bar's own font where
// every caption fits, else the largest smaller one that lets them fit.
void CSpiWordBar::FitCaptions()
{
    const int border = 2 * (m_sent[0]->frameWidth() + kCaptionPad);
    QFont font = this->font();
    QSize needed;
    for (;;) {
        needed = QSize();
        for (const auto* row : {&m_sent, &m_received})
            for (const CColorStatic* lamp : *row)
                needed = needed.expandedTo(captionSize(font, lamp));
        if ((needed.width() <= kLampSide - border && needed.height() <= kLampSide - border) || !shrink(font))
            break;
    }
    const QSize side = QSize(kLampSide, kLampSide).expandedTo(needed + QSize(border, border));
    for (const auto* row : {&m_sent, &m_received}) {
        for (CColorStatic* lamp : *row) {
            lamp->setFont(font);
            lamp->setFixedSize(side);
        }
    }
}

void CSpiWordBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitCaptions();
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
