/*
 * Maps USB status codes to fixed English texts for messages. UsbStatusText scans a constant table
 * of code and text pairs from the top and returns the text of the first row whose code equals the
 * status. Any code with no row gets one generic text. UsbErrorText puts the code, in eight
 * hexadecimal digits, in front of that text and returns the result as a QString. Neither function
 * keeps state between calls.
 */
#include "UsbStatus.h"

#include <cstdio>

namespace {
// The table is constexpr and its texts are string literals, so the pointers handed out stay valid
// for the whole run.
struct StatusRow
{
    // Compared whole, with no masking by range, so a code near others in the table still needs its
    // own row to get a text.
    USBIO_STATUS code;
    // Never null; every row points at a literal.
    const char* text;
};

// Searched in order, first match wins (0xE0001000 appears once, but the order is kept as the
// driver's table gives it).
constexpr StatusRow kStatusTexts[] = {
    {0x00000000, "No error."},
    {0xE0000001, "HC Error: Wrong CRC."},
    {0xE0000002, "HC Error: Wrong bit stuffing."},
    {0xE0000003, "HC Error: Data toggle mismatch."},
    {0xE0000004, "HC Error: stall PID."},
    {0xE0000005, "HC Error: Device not responding."},
    {0xE0000006, "HC Error: PID check failed."},
    {0xE0000007, "HC Error: Unexpected PID."},
    {0xE0000008, "HC Error: Data Overrun."},
    {0xE0000009, "HC Error: Data Underrun."},
    {0xE000000A, "HC Error: Reserved1."},
    {0xE000000B, "HC Error: Reserved2."},
    {0xE000000C, "HC Error: Buffer Overrun."},
    {0xE000000D, "HC Error: Buffer Underrun."},
    {0xE000000F, "HC Error: Not accessed."},
    {0xE0000010, "HC Error: FIFO error."},
    {0xE0000011, "HC Error: XACT error."},
    {0xE0000012, "HC Error: Babble detected."},
    {0xE0000013, "HC Error: Data buffer error."},
    {0xE0000030, "USBD Error: Endpoint halted."},
    {0xE0000100, "USBD Error: No system memory."},
    {0xE0000200, "USBD Error: Invalid URB function."},
    {0xE0000300, "USBD Error: Invalid parameter."},
    {0xE0000400, "USBD Error: Busy."},
    {0xE0000500, "USBD Error: Request failed."},
    {0xE0000600, "USBD Error: Invalid pipe handle."},
    {0xE0000700, "USBD Error: No bandwidth available."},
    {0xE0000800, "USBD Error: Internal HC error."},
    {0xE0000900, "USBD Error: Short transfer."},
    {0xE0000A00, "USBD Error: Bad start frame."},
    {0xE0000B00, "USBD Error: Isochronous request failed."},
    {0xE0000C00, "USBD Error: Frame control owned."},
    {0xE0000D00, "USBD Error: Frame control not owned."},
    {0xE0000E00, "USBD Error: Not supported."},
    {0xE0000F00, "USBD Error: Invalid configuration descriptor."},
    {0xE8001000, "USBD Error: Insufficient resources."},
    {0xE0002000, "USBD Error: Set configuration failed."},
    {0xE0003000, "USBD Error: Buffer too small."},
    {0xE0004000, "USBD Error: Interface not found."},
    {0xE0005000, "USBD Error: Invalid pipe flags."},
    {0xE0006000, "USBD Error: Timeout."},
    {0xE0007000, "USBD Error: Device gone."},
    {0xE0008000, "USBD Error: Status not mapped."},
    {0xE0010000, "USBD Error: cancelled."},
    {0xE0020000, "USBD Error: ISO not accessed by hardware."},
    {0xE0030000, "USBD Error: ISO TD error."},
    {0xE0040000, "USBD Error: ISO NA late USB port."},
    {0xE0050000, "USBD Error: ISO not accessed, submitted too late."},
    {0xE0001000, "Operation failed."},
    {0xE0001001, "Input buffer too small."},
    {0xE0001002, "Output buffer too small."},
    {0xE0001003, "Out of memory."},
    {0xE0001004, "There are pending requests."},
    {0xE0001005, "USB device is already configured."},
    {0xE0001006, "USB device is not configured."},
    {0xE0001007, "There are open pipes."},
    {0xE0001008, "Either handle or pipe is already bound."},
    {0xE0001009, "Handle is not bound to a pipe."},
    {0xE000100A, "Device is removed."},
    {0xE000100B, "Control code is not supported."},
    {0xE000100C, "The request has been timed out."},
    {0xE000100D, "Invalid recipient."},
    {0xE000100E, "Invalid pipe type or invalid request type."},
    {0xE000100F, "Invalid I/O control code."},
    {0xE0001010, "Invalid direction of read/write operation."},
    {0xE0001011, "Too much ISO packets."},
    {0xE0001012, "Request pool empty."},
    {0xE0001013, "Pipe not found."},
    {0xE0001014, "Invalid ISO packet."},
    {0xE0001015, "Out of address space. Not enough system resources."},
    {0xE0001016, "Interface not found."},
    {0xE0001017, "Invalid device state (stopped or power down)."},
    {0xE0001018, "Invalid parameter."},
    {0xE000101A, "Power state not allowed. Set to D0 first."},
    {0xE000101B, "Device powered down."},
    {0xE000101C, "API Version does not match."},
    {0xE000101D, "Set configuration failed."},
    {0xE000101F, "Invalid process."},
    {0xE0001020, "The device is acquired by another process for exclusive use."},
    {0xE0001021, "A different process has opened the device."},
    {0xE0001100, "Device not found or acquired for exclusive use."},
    {0xE0001102, "Device not open."},
    {0xE0001104, "No such device instance."},
    {0xE0001105, "An invalid parameter was passed."},
    {0xE0001107, "The handle is already opened."},
    {0xE0001108, "The device returned an invalid descriptor."},
    {0xE0001109, "This operation or feature is not supported under Windows CE."},
};
// Pins the row count, so adding or removing a row without changing this number stops the build.
static_assert(sizeof(kStatusTexts) / sizeof(kStatusTexts[0]) == 87);
} // namespace

// Linear search, at most 87 comparisons per call, which suits error paths that run rarely.
const char* UsbStatusText(USBIO_STATUS status)
{
    for (const StatusRow& row : kStatusTexts)
        if (row.code == status)
            return row.text;
    // Reached by any code without a row, for example UsbStatus::Pending (997), ExtraEvent
    // (0xE000101E) or SetupLibraryMissing (0xE0001106), all of which the header defines but the
    // table lacks.
    return "Windows system error code.";
}

QString UsbErrorText(USBIO_STATUS status)
{
    // The fixed part "Error code 0x", eight digits and ": " takes 23 characters, leaving ample
    // room for the table's texts; snprintf truncates rather than overruns if a longer text is ever
    // added.
    char text[300];
    // USBIO_STATUS is a 32-bit unsigned type, so the cast matches %X without losing bits; %08X
    // pads with zeros, so status 0 prints as "Error code 0x00000000: No error.".
    std::snprintf(text, sizeof text, "Error code 0x%08X: %s", static_cast<unsigned>(status), UsbStatusText(status));
    // Latin-1 conversion is enough here because every text in the table is plain ASCII.
    return QString::fromLatin1(text);
}
