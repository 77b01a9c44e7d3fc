/*
 * Implements the host interface of the built-in views on top of HostServices, giving neutral
 * results when no services instance exists. Word-format changes go through the main window when
 * there is one and otherwise straight to the services. The other-chip answer comes from a single
 * settable callback.
 */
#include "HostServicesBrenlowHost.h"

#include "HostServices.h"
#include "WindowMessage.h"

#include <QWidget>

namespace {
HostServicesBrenlowHost::OtherChipSource& otherChipSource()
{
    static HostServicesBrenlowHost::OtherChipSource source;
    return source;
}
} // namespace

void HostServicesBrenlowHost::SetWordFormat16()
{
    HostServices* services = HostServices::instance();
    if (!services)
        return;
    if (QWidget* frame = services->MainWindow()) {
        // Posted, like the plug-in views do, so that it lands after any format an earlier
        // view posted and the last view shown wins.
        PostMessage(frame, WM_SET_WORD_FORMAT, 16, 0);
        return;
    }
    services->SetWordLength(16);
    SpiSettings settings = services->GetSpiSettings();
    // Without a main window the word length is set directly and the SPI type is forced to 0, with
    // the settings written back only when they differ.
    if (settings.spiType != 0) {
        settings.spiType = 0;
        services->SetSpiSettings(settings);
    }
}

int HostServicesBrenlowHost::FirmwareMajor() const
{
    HostServices* services = HostServices::instance();
    return services ? services->FirmwareMajor() : 0;
}

BrenlowHost::SendResult HostServicesBrenlowHost::SendWord16(const BitVector& bits)
{
    HostServices* services = HostServices::instance();
    if (!services)
        return SendResult::Failed;
    // A failed send yields FailedReported, so the base view shows no message of its own; only a
    // missing services instance yields Failed.
    return services->SendSpiWord(bits, 16) ? SendResult::Sent : SendResult::FailedReported;
}

void HostServicesBrenlowHost::SetSendFailed(bool) {}

std::optional<bool> HostServicesBrenlowHost::OtherChip() const
{
    HostServices* services = HostServices::instance();
    if (!services || !services->MainWindow())
        return std::nullopt;
    const OtherChipSource& source = otherChipSource();
    // An unset callback counts as false, not unknown; nullopt comes only without services or a
    // main window.
    return source ? source() : false;
}

void HostServicesBrenlowHost::setOtherChipSource(OtherChipSource source)
{
    otherChipSource() = std::move(source);
}
