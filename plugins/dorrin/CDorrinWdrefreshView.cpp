#include "CDorrinWdrefreshView.h"

#include "CColorStatic.h"
#include "CRegisterForm.h"
#include "DorrinViewSpecs.h"

#include <QCheckBox>

namespace {
constexpr WordCode kStartStopCode = 255;
constexpr WordCode kSkipCode = 254;
constexpr std::uint32_t kGreen = 0x00FF00; // 0x00BBGGRR
constexpr std::uint32_t kRed = 0x0000FF;
} // namespace

CDorrinWdrefreshView::CDorrinWdrefreshView(QWidget* parent) : CDorrinBaseView(dorrin::WdrefreshViewSpec(), parent)
{
    // Kept as the form always had it: the refresh is the dongle's either way.
    m_useDongle = new QCheckBox(QStringLiteral("  Use SPI Dongle to send Watchdog Refresh"));
    m_useDongle->setObjectName(QStringLiteral("USEDONGLE"));
    m_useDongle->setChecked(true);
    m_status = new CColorStatic(QStringLiteral("Watchdog Status"));
    m_status->setObjectName(QStringLiteral("STATUS"));
    m_status->SetReadOnly(true);
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(QStringLiteral("Watchdog is Off")) + 16);
    Form()->AddToCommandBox(dorrin::WatchdogSettingsGroup(), m_useDongle);
    Form()->AddToCommandBox(dorrin::WatchdogSettingsGroup(), m_status);
    ShowStatus(false);
}

std::uint32_t CDorrinWdrefreshView::StartValue(int modePosition, int timingPosition)
{
    return (std::uint32_t(timingPosition) & 0xFFu) << 8 | ((std::uint32_t(modePosition) + 8u) & 0xFFu);
}

void CDorrinWdrefreshView::ShowStatus(bool on)
{
    // What was last asked of the dongle, not what it does: a frame the host could not send
    // (a dongle of the 16-byte generation has no watchdog frames) it reports itself.
    m_status->SetWindowText(on ? QStringLiteral("Watchdog is On") : QStringLiteral("Watchdog is Off"));
    m_status->SetBkColor(on ? kGreen : kRed);
}

void CDorrinWdrefreshView::RunCommand(int command)
{
    const regrows::RowModel& model = Model();
    switch (model.Spec().commands.at(command).id) {
    case dorrin::StartWatchdog:
        SendCode(StartValue(std::max(model.Selection(dorrin::WatchdogModeField), 0),
                            std::max(model.Selection(dorrin::WatchdogTimingField), 0)),
                 kStartStopCode);
        ShowStatus(true);
        break;
    case dorrin::StopWatchdog:
        SendCode(0, kStartStopCode);
        ShowStatus(false);
        break;
    case dorrin::SkipWatchdog:
        SendCode(std::uint32_t(std::max(model.Selection(dorrin::WatchdogSkipField), 0) + 1), kSkipCode);
        break;
    default:
        CDorrinBaseView::RunCommand(command);
    }
}
