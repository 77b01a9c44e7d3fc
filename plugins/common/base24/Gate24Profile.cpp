/*
 * Builds the notice message, picks the first applicable notice in list order and reads fault lines
 * from command-5 status packets.
 */
#include "Gate24Profile.h"

#include "CBase24View.h"

QString Gate24Profile::NoticeText(const Notice& notice, const FirmwareVersion& version)
{
    return QStringLiteral("SPI Dongle firmware ") + version.Text() + notice.text + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Select \"Update Firmware\" from the \"USB to SPI Dongle\" menu for instuctions on how to "
                          "update the firmware.");
}

const Gate24Profile::Notice* Gate24Profile::NoticeFor(const FirmwareVersion& version) const
{
    for (const Notice& notice : notices)
        if (notice.Applies(version))
            return &notice;
    return nullptr;
}

void Gate24Profile::FaultLinesOfCommand5(CBase24View& view, const std::uint8_t* packet)
{
    // High side comes from byte 5, low side from byte 4; packets of other commands are ignored.
    if (packet[1] == 5)
        view.OnDigitalInput(packet[5] == 0, packet[4] == 0);
}
