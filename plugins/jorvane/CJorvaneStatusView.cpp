/*
 * Shows the status form with two fault lamps above it, a read-only decimal field for the ADC
 * response, and Command/Response labels over the BIST box. While the view is active, m_poller asks
 * the dongle for its input state, and OnDigitalInput turns each answer into lamp colours. Reads of
 * the ADC command row carry the AMUX selection from the row's cells. PaintRead then copies the ADC
 * response into the decimal field. Activation starts the poller; deactivation and the destructor
 * stop it.
 */
#include "CJorvaneStatusView.h"

#include "CLedButton.h"
#include "CRegisterForm.h"
#include "Gate24Frame.h"
#include "JorvaneProfile.h"
#include "JorvaneStatusForm.h"
#include "LampIcon.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace jorvane;

namespace {
// State 0 shows grey and state 1 shows red. A lamp starts grey until the first input answer
// arrives.
CLedButton* makeLamp(const QString& caption, const QString& name, QWidget* parent)
{
    auto* lamp = new CLedButton(caption, parent);
    lamp->setObjectName(name);
    lamp->SetStateIcon(0, LampIcon::Make(LampIcon::kGrey));
    lamp->SetStateIcon(1, LampIcon::Make(LampIcon::kRed));
    lamp->SetLedState(0);
    return lamp;
}
} // namespace

CJorvaneStatusView::CJorvaneStatusView(QWidget* parent)
    : CBase24View(jorvane::Profile(), StatusForm(), parent),
      m_poller([this] {
          // Each tick sends the input-status command with value 0 and returns kPollMs (500).
          SendDataWord(kInputStatusCommand, 0);
          return kPollMs;
      })
{
    auto* lamps = new QHBoxLayout;
    m_highSideLamp = makeLamp(QStringLiteral("High Side Fault (INTB)"), QStringLiteral("HighSideFault"), this);
    m_lowSideLamp = makeLamp(QStringLiteral("Low Side Fault (INTB)"), QStringLiteral("LowSideFault"), this);
    lamps->addWidget(m_highSideLamp);
    lamps->addWidget(m_lowSideLamp);
    lamps->addStretch();
    ContentLayout()->insertLayout(0, lamps);

    // The ADC reading in decimal, under the response's cells.
    if (auto* box = Form()->findChild<QGroupBox*>(QStringLiteral("ADCRSP"))) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("Decimal Value"), box));
        m_decimalValue = new QLineEdit(box);
        m_decimalValue->setObjectName(QStringLiteral("ADCRSP.decimal"));
        m_decimalValue->setReadOnly(true);
        // The width fits five digits plus 16 pixels, which is enough for any value up to 99999.
        m_decimalValue->setMaximumWidth(m_decimalValue->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
        line->addWidget(m_decimalValue);
        line->addStretch();
        // This static_cast requires the box's layout to be a QVBoxLayout.
        static_cast<QVBoxLayout*>(box->layout())->addLayout(line);
    }
    if (auto* box = Form()->findChild<QGroupBox*>(QStringLiteral("BIST"))) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("Command"), box));
        line->addStretch();
        line->addWidget(new QLabel(QStringLiteral("Response"), box));
        // The labels are inserted at position 0 so they sit above the BIST cells.
        static_cast<QVBoxLayout*>(box->layout())->insertLayout(0, line);
    }
}

CJorvaneStatusView::~CJorvaneStatusView()
{
    // Nothing is sent for a view that is going.
    m_poller.Stop();
}

void CJorvaneStatusView::OnActivateView(bool activate)
{
    // One poll at once, then every half second; a second activation changes nothing.
    if (activate)
        m_poller.Start();
    else
        m_poller.Stop();
}

void CJorvaneStatusView::ReadRow(int row)
{
    if (row != AdcCommand) {
        CBase24View::ReadRow(row);
        return;
    }
    // The request carries the AMUX selection (cells 0..4); a plain request clocks out the result.
    const std::uint32_t request = gate24::ReadWord(0x10);
    // The low five bits of the row value are shifted into bits 12..8. For example, a value of 0x03
    // gives request | 0x300. The second argument is the plain request.
    ReadRegister(row, request | ((Model().Value(row) & 0x1F) << 8), request);
}

void CJorvaneStatusView::PaintRead(int slot)
{
    // The base class paints first. The decimal field then shows the response value, so a value of
    // 0x2A appears as 42.
    CBase24View::PaintRead(slot);
    if (slot == AdcCommand && m_decimalValue)
        m_decimalValue->setText(QString::number(Model().Value(AdcResponse)));
}

void CJorvaneStatusView::OnDigitalInput(bool highSideFault, bool lowSideFault)
{
    // A true fault line turns its lamp red; false turns it grey.
    m_highSideLamp->SetLedState(highSideFault ? 1 : 0);
    m_lowSideLamp->SetLedState(lowSideFault ? 1 : 0);
}
