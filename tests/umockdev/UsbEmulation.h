#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <mutex>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

// Dongles on an emulated USB bus (umockdev): sysfs entries and device nodes that libusb finds
// as it would find real ones, and the kernel's side of the usbfs requests that discovery,
// opening and configuring make (capabilities, configuration, claiming, detaching). Bulk
// transfers are not played: the program's reads would wait on the node for ever.
// The program must run under umockdev's preload (umockdev-wrapper).
class UsbEmulation
{
public:
    struct Dongle
    {
        std::uint16_t productId = 0x0017;
        std::uint16_t bcdDevice = 0x0200;
        bool hasOutEndpoint = true;
        int bus = 1;
        int address = 2;
        QString port = QStringLiteral("1"); // sysfs name <bus>-<port>
    };

    UsbEmulation();
    ~UsbEmulation();
    UsbEmulation(const UsbEmulation&) = delete;
    UsbEmulation& operator=(const UsbEmulation&) = delete;

    // The emulation is in effect (running under the preload, with a test bed made).
    static bool Available();

    // Plugs a dongle in (with an "add" uevent); returns its sysfs path.
    QString Add(const Dongle& dongle);
    // Unplugs it (with a "remove" uevent).
    void Remove(const QString& sysfsPath);

    // Whether the kernel can detach a driver from an interface (false: every detach request
    // is answered "not supported", as in some containers and emulations).
    void SetDetachSupported(bool supported);
    // The usbfs requests seen so far, by name ("SETCONFIGURATION", "CLAIMINTERFACE", ...).
    std::vector<QString> Requests() const;
    void ClearRequests();

private:
    static int OnIoctl(UMockdevIoctlBase* base, UMockdevIoctlClient* client, void* self);
    int Handle(UMockdevIoctlClient* client);

    UMockdevTestbed* m_testbed = nullptr;
    std::vector<UMockdevIoctlBase*> m_handlers;
    QHash<QString, QByteArray> m_nodes; // sysfs path -> device node
    mutable std::mutex m_lock;
    std::vector<QString> m_requests;
    bool m_detachSupported = true;
};
