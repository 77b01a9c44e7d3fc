/*
 * A tab dialog built from the parameters page, the pin-labels page and, only with the new
 * protocol, the reference-clock page. accept() keeps the dialog open until a clock is chosen.
 * After exec() the getters read the edited values straight from the pages. ApplyTo pushes those
 * values into the document and the host, and Run joins building, showing and applying into one
 * call.
 */
#include "CConfigurationSheet.h"

#include "CConfigPage1.h"
#include "CConfigPinLabels.h"
#include "CConfigRefClock.h"
#include "CTamborDoc.h"
#include "HostServices.h"
#include "UserNotifier.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CConfigurationSheet::CConfigurationSheet(const SpiSettings& settings, const QStringList& pinNames,
                                         bool newProtocol, int refClockIndex, QWidget* parent)
    : QDialog(parent), m_initial(settings), m_newProtocol(newProtocol), m_initialRefClock(refClockIndex)
{
    setWindowTitle(QStringLiteral("SPI Configuration"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    m_page1 = new CConfigPage1(settings, newProtocol, m_tabs);
    m_tabs->addTab(m_page1, QStringLiteral("SPI Parameters"));
    m_pinLabels = new CConfigPinLabels(pinNames, m_tabs);
    m_tabs->addTab(m_pinLabels, QStringLiteral("Extra Pin Labels"));
    // Without the new protocol m_refClock stays null, and refClockIndex() then returns
    // m_initialRefClock.
    if (newProtocol) {
        m_refClock = new CConfigRefClock(refClockIndex, m_tabs);
        m_tabs->addTab(m_refClock, QStringLiteral("Reference Clock"));
    }

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    // The OK button reaches the overridden accept(), so the clock check runs before the dialog can
    // close.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CConfigurationSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CConfigurationSheet::reject);
}

void CConfigurationSheet::accept()
{
    // A stored fast clock on an old-protocol dongle leaves no clock checked: ask for one.
    if (!m_page1->hasClock()) {
        // The parameters tab is brought forward so that the empty clock group is in view under the
        // message.
        m_tabs->setCurrentWidget(m_page1);
        userNotifier().message(QStringLiteral("Please select an SPI clock frequency."));
        return;
    }
    QDialog::accept();
}

SpiSheetData::PageValues CConfigurationSheet::pageValues() const
{
    return m_page1->values();
}

SpiSettings CConfigurationSheet::settings() const
{
    // Built on the settings given at construction; ApplyTo instead applies the page over the
    // host's settings as they are when OK is pressed.
    return SpiSheetData::apply(m_initial, m_page1->values());
}

QStringList CConfigurationSheet::pinNames() const
{
    return m_pinLabels->names();
}

int CConfigurationSheet::refClockIndex() const
{
    // A page with nothing checked returns -1, which would not fit the 0..7 range, so the given
    // index is used instead.
    if (!m_refClock || m_refClock->index() < 0)
        return m_initialRefClock;
    return m_refClock->index();
}

void CConfigurationSheet::ApplyTo(CTamborDoc& doc, HostServices& host, std::uint8_t* refClockIndex) const
{
    doc.SetPinNames(pinNames());
    doc.SetModifiedFlag(true);
    host.SetSpiSettings(SpiSheetData::apply(host.GetSpiSettings(), m_page1->values()));
    if (m_newProtocol) {
        const int r = this->refClockIndex();
        // A null `refClockIndex` only skips storing the value; the packet is still written.
        if (refClockIndex)
            *refClockIndex = std::uint8_t(r);
        const auto packet = SpiSheetData::refClockPacket(r);
        host.WritePacket(packet.data(), int(packet.size()));
    }
}

bool CConfigurationSheet::Run(QWidget* parent, CTamborDoc& doc, HostServices& host, std::uint8_t* refClockIndex)
{
    // When the caller passes no stored index, the sheet starts with reference clock 2.
    CConfigurationSheet sheet(host.GetSpiSettings(), doc.GetPinNames(), host.NewProtocol(),
                              refClockIndex ? *refClockIndex : 2, parent);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    // Runs only on OK; Cancel changes neither the document nor the host.
    sheet.ApplyTo(doc, host, refClockIndex);
    return true;
}
