#pragma once

#include "SpiSettings.h"
#include "SpiSheetData.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>

class CConfigPage1;
class CConfigPinLabels;
class CConfigRefClock;
class CTamborDoc;
class HostServices;
class QDialogButtonBox;
class QTabWidget;

// The modal "SPI Configuration" sheet. It works on the values it is given and hands back the
// edited ones; Run() is the whole "Settings ..." command over the document and the host.
class CConfigurationSheet : public QDialog
{
    Q_OBJECT
public:
    // `refClockIndex` is the dongle writer's reference clock (0..7); the "Reference Clock" page
    // is there only with the new protocol (firmware 5 and up).
    CConfigurationSheet(const SpiSettings& settings, const QStringList& pinNames, bool newProtocol,
                        int refClockIndex, QWidget* parent = nullptr);

    // Edited values (meaningful after OK).
    SpiSheetData::PageValues pageValues() const;
    SpiSettings settings() const; // the given settings with the page's values
    QStringList pinNames() const;
    int refClockIndex() const; // the given index when the page is absent or nothing is checked
    bool newProtocol() const { return m_newProtocol; }

    // What OK does: pin names into the document (views follow its pinNamesChanged signal), the
    // document marked modified even when nothing changed, the page's values over the host's
    // current settings, and with the new protocol the reference clock stored and its packet
    // written (the write's outcome is not looked at).
    void ApplyTo(CTamborDoc& doc, HostServices& host, std::uint8_t* refClockIndex) const;

    // "Configuration > Settings ...": fills the sheet from the document and the host, runs it
    // modally and applies it on OK. True on OK.
    static bool Run(QWidget* parent, CTamborDoc& doc, HostServices& host, std::uint8_t* refClockIndex);

    QTabWidget* tabs() const { return m_tabs; }
    CConfigPage1* parametersPage() const { return m_page1; }
    CConfigPinLabels* pinLabelsPage() const { return m_pinLabels; }
    CConfigRefClock* refClockPage() const { return m_refClock; } // null without the new protocol
    QDialogButtonBox* buttons() const { return m_buttons; }

    void accept() override;

private:
    SpiSettings m_initial;
    bool m_newProtocol;
    int m_initialRefClock;
    QTabWidget* m_tabs = nullptr;
    CConfigPage1* m_page1 = nullptr;
    CConfigPinLabels* m_pinLabels = nullptr;
    CConfigRefClock* m_refClock = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
