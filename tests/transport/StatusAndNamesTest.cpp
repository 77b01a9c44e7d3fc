/*
 * Checks the USB status code table and its text formatting, how libusb errors and transfer
 * statuses map onto those codes, and how device names are built and matched.
 */
#include "CUsbIo.h"
#include "DeviceName.h"
#include "LibusbBackend.h"
#include "UsbStatus.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <cstring>

// Each listed code has its own text; codes absent from the table, including the plain value 997,
// fall to the default "Windows system error code." text.
TEST(UsbStatusText, RowsOfTheTableAndTheDefault)
{
    const struct
    {
        USBIO_STATUS code;
        const char* text;
    } rows[] = {
        {0x00000000, "No error."},
        {0xE0000001, "HC Error: Wrong CRC."},
        {0xE000000F, "HC Error: Not accessed."},
        {0xE8001000, "USBD Error: Insufficient resources."},
        {0xE0050000, "USBD Error: ISO not accessed, submitted too late."},
        {0xE0001000, "Operation failed."},
        {0xE0001005, "USB device is already configured."},
        {0xE000100C, "The request has been timed out."},
        {0xE0001015, "Out of address space. Not enough system resources."},
        {0xE000101B, "Device powered down."},
        {0xE0001020, "The device is acquired by another process for exclusive use."},
        {0xE0001109, "This operation or feature is not supported under Windows CE."},
        // No rows: the default text.
        {0xE000000E, "Windows system error code."},
        {0xE000101E, "Windows system error code."},
        {0xE0001106, "Windows system error code."},
        {997, "Windows system error code."},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(UsbStatusText(row.code), row.text) << std::hex << row.code;
}

TEST(UsbStatusText, ErrorTextFormatsAndCutsToTheBuffer)
{
    char text[256];
    // The text is "Error code 0x" with eight upper-case hex digits, a colon, a space and the table
    // text; UsbErrorText gives the same text as a QString.
    CUsbIo::GetErrorText(text, sizeof text, 0xE000101E);
    EXPECT_STREQ(text, "Error code 0xE000101E: Windows system error code.");
    EXPECT_EQ(UsbErrorText(0xE000100A), QStringLiteral("Error code 0xE000100A: Device is removed."));

    char small[12];
    // Filling with 'x' makes the check fail unless GetErrorText writes its own terminator. A
    // 12-byte buffer holds 11 characters plus the terminator, which is exactly "Error code " with
    // its trailing space.
    std::memset(small, 'x', sizeof small);
    CUsbIo::GetErrorText(small, sizeof small, 0xE000100A);
    EXPECT_STREQ(small, "Error code ");
}

// Both maps land on table codes: libusb's timeout becomes 0xE000100C, "The request has been timed
// out.", a missing device becomes 0xE000100A, "Device is removed.", and LIBUSB_ERROR_OTHER becomes
// 0xE0001000, "Operation failed."
TEST(UsbStatusText, LibusbOutcomesMapToTableCodes)
{
    const struct
    {
        int libusb;
        USBIO_STATUS status;
    } errors[] = {
        {LIBUSB_SUCCESS, 0},
        {LIBUSB_ERROR_TIMEOUT, 0xE000100C},
        {LIBUSB_ERROR_INTERRUPTED, 0xE0010000},
        {LIBUSB_ERROR_PIPE, 0xE0000030},
        {LIBUSB_ERROR_NO_DEVICE, 0xE000100A},
        {LIBUSB_ERROR_OVERFLOW, 0xE0000012},
        {LIBUSB_ERROR_IO, 0xE0000500},
        {LIBUSB_ERROR_ACCESS, 0xE0001100},
        {LIBUSB_ERROR_BUSY, 0xE0001020},
        {LIBUSB_ERROR_NOT_FOUND, 0xE0001016},
        {LIBUSB_ERROR_NO_MEM, 0xE0001003},
        {LIBUSB_ERROR_NOT_SUPPORTED, 0xE000100B},
        {LIBUSB_ERROR_INVALID_PARAM, 0xE0001018},
        {LIBUSB_ERROR_OTHER, 0xE0001000},
    };
    for (const auto& e : errors)
        EXPECT_EQ(LibusbBackend::MapError(e.libusb), e.status) << e.libusb;

    // Transfer statuses that have an error counterpart map to the same code as that error: a
    // timed-out transfer and LIBUSB_ERROR_TIMEOUT both give 0xE000100C, a stall and
    // LIBUSB_ERROR_PIPE both give 0xE0000030.
    const struct
    {
        int libusb;
        USBIO_STATUS status;
    } transfers[] = {
        {LIBUSB_TRANSFER_COMPLETED, 0},         {LIBUSB_TRANSFER_TIMED_OUT, 0xE000100C},
        {LIBUSB_TRANSFER_CANCELLED, 0xE0010000}, {LIBUSB_TRANSFER_STALL, 0xE0000030},
        {LIBUSB_TRANSFER_NO_DEVICE, 0xE000100A}, {LIBUSB_TRANSFER_OVERFLOW, 0xE0000012},
        {LIBUSB_TRANSFER_ERROR, 0xE0000500},
    };
    for (const auto& t : transfers)
        EXPECT_EQ(LibusbBackend::MapTransferStatus(t.libusb), t.status) << t.libusb;
}

TEST(DeviceName, ShapesOfTheNames)
{
    // Location joins the bus number and port path as "bus&path&0". InstanceId adds
    // "USB\VID_xxxx&PID_xxxx\" with four upper-case hex digits each, StoredId turns its
    // backslashes into '#', and InterfaceName prefixes "\\?\" and appends a braced GUID.
    const QString location = DeviceName::Location(1, QStringLiteral("4.2"));
    EXPECT_EQ(location, QStringLiteral("1&4.2&0"));
    const QString instance = DeviceName::InstanceId(0x5E9B, 0x0017, location);
    EXPECT_EQ(instance, QStringLiteral("USB\\VID_5E9B&PID_0017\\1&4.2&0"));
    EXPECT_EQ(DeviceName::StoredId(instance), QStringLiteral("USB#VID_5E9B&PID_0017#1&4.2&0"));
    EXPECT_EQ(DeviceName::InterfaceName(0x5E9B, 0xFFFF, location),
              QStringLiteral("\\\\?\\USB#VID_5E9B&PID_FFFF#1&4.2&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}"));
}

TEST(DeviceName, MatchingAsTheFrameDoesIt)
{
    const QString port1 = DeviceName::StoredId(DeviceName::InstanceId(0x5E9B, 0x17, DeviceName::Location(1, "1")));
    const QString port10 = DeviceName::InterfaceName(0x5E9B, 0x17, DeviceName::Location(1, "10"));
    const QString port1Name = DeviceName::InterfaceName(0x5E9B, 0x17, DeviceName::Location(1, "1"));
    const QString otherBus = DeviceName::InterfaceName(0x5E9B, 0x17, DeviceName::Location(11, "1"));

    // IsDongleName accepts vendor 5E9B with product 0017 or FFFF, whatever the case of the name,
    // and rejects product 0018 or any other vendor.
    EXPECT_TRUE(DeviceName::IsDongleName(port10));
    EXPECT_TRUE(DeviceName::IsDongleName(port1Name.toLower()));
    EXPECT_TRUE(DeviceName::IsDongleName(DeviceName::InterfaceName(0x5E9B, 0xFFFF, "1&1&0")));
    EXPECT_FALSE(DeviceName::IsDongleName(DeviceName::InterfaceName(0x5E9B, 0x0018, "1&1&0")));
    EXPECT_FALSE(DeviceName::IsDongleName(DeviceName::InterfaceName(0x1234, 0x0017, "1&1&0")));

    // NameContainsId compares whole ids: port "1" must not match port "10", nor bus 1 match bus
    // 11, even though their digits overlap. An empty stored id matches any dongle name.
    EXPECT_TRUE(DeviceName::NameContainsId(port1Name.toLower(), port1));
    EXPECT_FALSE(DeviceName::NameContainsId(port10, port1)) << "port 1 must not match port 10";
    EXPECT_FALSE(DeviceName::NameContainsId(otherBus, port1)) << "bus 1 must not match bus 11";
    EXPECT_TRUE(DeviceName::NameContainsId(port10, QString())) << "no stored id matches any dongle";
}
