/*
 * Emulates dongles in a umockdev test bed and answers, as the kernel, the usbfs requests libusb
 * makes on their device nodes. Add turns a Dongle into a umockdev record with sysfs attributes and
 * a hex blob of USB descriptors, attaches an ioctl handler to its node and raises an "add" uevent;
 * Remove raises "remove" and undoes the rest. Each handler's handle-ioctl signal reaches Handle
 * through OnIoctl on umockdev's thread, so m_lock guards the request log and the detach flag that
 * test threads also read and set.
 */
#include "UsbEmulation.h"

#include <umockdev.h>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace {
// Lays out the device descriptor (18 bytes), then configuration, interface and endpoint
// descriptors; the interface announces 2 endpoints with the OUT pipe, else 1.
std::vector<std::uint8_t> Descriptors(const UsbEmulation::Dongle& d)
{
    std::vector<std::uint8_t> bytes = {
        // device: USB 2.0, vendor class, EP0 64 bytes, 5E9B:pid, bcdDevice, one configuration
        18, 1, 0x00, 0x02, 0xFF, 0, 0, 64, 0x9B, 0x5E, std::uint8_t(d.productId), std::uint8_t(d.productId >> 8),
        std::uint8_t(d.bcdDevice), std::uint8_t(d.bcdDevice >> 8), 0, 0, 0, 1,
        // configuration 1 with one interface
        9, 2, 0, 0, 1, 1, 0, 0x80, 50,
        // interface 0, alternate 0, vendor class
        9, 4, 0, 0, std::uint8_t(d.hasOutEndpoint ? 2 : 1), 0xFF, 0, 0, 0,
        // bulk IN 0x81
        7, 5, 0x81, 2, 64, 0, 0};
    if (d.hasOutEndpoint)
        bytes.insert(bytes.end(), {7, 5, 0x02, 2, 64, 0, 0}); // bulk OUT 0x02
    // wTotalLength counts the configuration descriptor and all that follows it: with the OUT pipe
    // 50 - 18 = 32, without it 43 - 18 = 25, stored little-endian at bytes 20 and 21.
    const std::size_t total = bytes.size() - 18;
    bytes[18 + 2] = std::uint8_t(total);
    bytes[18 + 3] = std::uint8_t(total >> 8);
    return bytes;
}

// Unknown requests are all logged as "OTHER", so tests can only look for the names listed here.
const char* RequestName(unsigned long request)
{
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: return "GET_CAPABILITIES";
    case USBDEVFS_SETCONFIGURATION: return "SETCONFIGURATION";
    case USBDEVFS_CLAIMINTERFACE: return "CLAIMINTERFACE";
    case USBDEVFS_RELEASEINTERFACE: return "RELEASEINTERFACE";
    case USBDEVFS_DISCONNECT_CLAIM: return "DISCONNECT_CLAIM";
    case USBDEVFS_GETDRIVER: return "GETDRIVER";
    case USBDEVFS_IOCTL: return "IOCTL";
    case USBDEVFS_SETINTERFACE: return "SETINTERFACE";
    case USBDEVFS_REAPURBNDELAY: return "REAPURBNDELAY";
    case USBDEVFS_SUBMITURB: return "SUBMITURB";
    case USBDEVFS_DISCARDURB: return "DISCARDURB";
    case USBDEVFS_CONNECTINFO: return "CONNECTINFO";
    case USBDEVFS_GET_SPEED: return "GET_SPEED";
    default: return "OTHER";
    }
}
} // namespace

UsbEmulation::UsbEmulation() : m_testbed(umockdev_testbed_new()) {}

// Each handler made by Add is released here, those of removed dongles too, and the test bed last.
UsbEmulation::~UsbEmulation()
{
    for (UMockdevIoctlBase* handler : m_handlers)
        g_object_unref(handler);
    g_object_unref(m_testbed);
}

bool UsbEmulation::Available()
{
    return umockdev_in_mock_environment();
}

QString UsbEmulation::Add(const Dongle& d)
{
    // For bus 1, port "2" and address 3: name "1-2", node "bus/usb/001/003", so the sysfs path
    // returned is "/sys/devices/1-2".
    const QString name = QStringLiteral("%1-%2").arg(d.bus).arg(d.port);
    const QString node = QStringLiteral("bus/usb/%1/%2").arg(d.bus, 3, 10, QLatin1Char('0')).arg(d.address, 3, 10, QLatin1Char('0'));
    const QString pid = QStringLiteral("%1").arg(d.productId, 4, 16, QLatin1Char('0'));
    const QString bcd = QStringLiteral("%1").arg(d.bcdDevice, 4, 16, QLatin1Char('0'));
    const std::vector<std::uint8_t> descriptors = Descriptors(d);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(descriptors.data()), qsizetype(descriptors.size())).toHex();
    // The record format of umockdev: the node (N) is made only from such a record.
    QString record;
    record += QStringLiteral("P: /devices/%1\n").arg(name);
    record += QStringLiteral("N: %1\n").arg(node);
    record += QStringLiteral("E: DEVNAME=/dev/%1\nE: DEVTYPE=usb_device\nE: SUBSYSTEM=usb\n").arg(node);
    record += QStringLiteral("E: BUSNUM=%1\nE: DEVNUM=%2\n").arg(d.bus, 3, 10, QLatin1Char('0')).arg(d.address, 3, 10, QLatin1Char('0'));
    record += QStringLiteral("E: ID_VENDOR_ID=5e9b\nE: ID_MODEL_ID=%1\n").arg(pid);
    record += QStringLiteral("A: busnum=%1\nA: devnum=%2\n").arg(d.bus).arg(d.address);
    // The minor is (bus - 1) * 128 + address - 1: bus 1, address 2 gives 189:1.
    record += QStringLiteral("A: dev=189:%1\n").arg((d.bus - 1) * 128 + d.address - 1);
    record += QStringLiteral("A: idVendor=5e9b\nA: idProduct=%1\nA: bcdDevice=%2\n").arg(pid, bcd);
    record += QStringLiteral("A: bConfigurationValue=1\nA: bNumConfigurations=1\nA: speed=480\n");
    record += QStringLiteral("H: descriptors=%1\n").arg(QString::fromLatin1(hex));
    GError* error = nullptr;
    const QByteArray text = record.toUtf8();
    // On a refused record nothing is attached or remembered and an empty path is returned.
    if (!umockdev_testbed_add_from_string(m_testbed, text.constData(), &error)) {
        const QString why = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        qWarning("umockdev refused the device: %s", qPrintable(why));
        return {};
    }
    const QByteArray devnode = ("/dev/" + node).toLatin1();
    UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
    // The handler carries this object as its user data, which OnIoctl casts back.
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(&UsbEmulation::OnIoctl), this);
    umockdev_testbed_attach_ioctl(m_testbed, devnode.constData(), handler, &error);
    g_clear_error(&error);
    m_handlers.push_back(handler);
    const QString syspath = QStringLiteral("/sys/devices/%1").arg(name);
    // Remembered so that Remove can find the node to detach the handler from.
    m_nodes[syspath] = devnode;
    const QByteArray sys = syspath.toUtf8();
    // Raised only after the record and the handler exist, so a listener reacting to it can find
    // the device and its node.
    umockdev_testbed_uevent(m_testbed, sys.constData(), "add");
    return syspath;
}

void UsbEmulation::Remove(const QString& sysfsPath)
{
    const QByteArray path = sysfsPath.toUtf8();
    umockdev_testbed_uevent(m_testbed, path.constData(), "remove");
    umockdev_testbed_remove_device(m_testbed, path.constData());
    // take returns an empty array for a path Add never returned, and detaching is then skipped.
    const QByteArray node = m_nodes.take(sysfsPath);
    if (!node.isEmpty())
        umockdev_testbed_detach_ioctl(m_testbed, node.constData(), nullptr);
}

void UsbEmulation::SetDetachSupported(bool supported)
{
    std::lock_guard lock(m_lock);
    m_detachSupported = supported;
}

std::vector<QString> UsbEmulation::Requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

void UsbEmulation::ClearRequests()
{
    std::lock_guard lock(m_lock);
    m_requests.clear();
}

int UsbEmulation::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self)
{
    return static_cast<UsbEmulation*>(self)->Handle(client);
}

// Runs on umockdev's thread: answers like a kernel with no driver bound to the dongle.
int UsbEmulation::Handle(UMockdevIoctlClient* client)
{
    // Reaping is left out of the log; every other request is kept by name, and the detach flag is
    // read under the same lock as the log.
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    bool detach;
    {
        std::lock_guard lock(m_lock);
        if (request != USBDEVFS_REAPURBNDELAY)
            m_requests.push_back(QString::fromLatin1(RequestName(request)));
        detach = m_detachSupported;
    }
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        GError* error = nullptr;
        // The argument points to a 32-bit capability mask in the caller's memory; if it cannot be
        // reached the request fails with EFAULT.
        UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(std::uint32_t), &error);
        if (!caps) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        // No capabilities are reported.
        std::memset(caps->data, 0, sizeof(std::uint32_t));
        umockdev_ioctl_data_unref(caps);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    case USBDEVFS_SETCONFIGURATION:
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_SETINTERFACE:
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    // Both detach requests succeed, nothing being bound, unless detaching was set unsupported,
    // then ENOTTY.
    case USBDEVFS_DISCONNECT_CLAIM:
    case USBDEVFS_IOCTL:
        // Detaching: done (nothing was bound) or not supported at all.
        umockdev_ioctl_client_complete(client, detach ? 0 : -1, detach ? 0 : ENOTTY);
        return TRUE;
    case USBDEVFS_GETDRIVER:
        // Never succeeds: ENODATA says no driver is bound, ENOTTY matches the unsupported case.
        umockdev_ioctl_client_complete(client, -1, detach ? ENODATA : ENOTTY);
        return TRUE;
    case USBDEVFS_REAPURBNDELAY:
        // No URB ever completes, so a reap always finds nothing and bulk transfers never end.
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return TRUE;
    // Everything else, submitting and discarding URBs included, fails with ENOTTY; every branch
    // returns TRUE to mark the request answered.
    default:
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return TRUE;
    }
}
