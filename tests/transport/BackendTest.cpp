/*
 * Tests how the USB transport picks its backend from environment variables. With the backend
 * variable unset, on a machine without a dongle, discovery, opening, sends and vendor requests all
 * fail, the writer reports DeviceNotOpen, and the user gets no notice. With the simulated backend,
 * the firmware and bootloader variables set the product id and the version reply, and the trace
 * variable makes it write one line per transfer. The Notifier tests use the fixture's backend to
 * check DeviceNotifier's arrival and removal names against the reader's stored id, and to check a
 * failed hotplug registration. ScopedEnv and FreshSetup wrap each test so that its variables and
 * its loaded backend do not reach the next test.
 */
#include "CDongleReader.h"
#include "CDongleWriter.h"
#include "CSetupApi.h"
#include "DeviceNotifier.h"
#include "SimFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
// Sets environment variables for one test and puts them back after it.
class ScopedEnv
{
public:
    // Keeps the name pointer, not a copy, so the name must outlive the object; every caller passes
    // a literal. Whether the variable was set is kept apart from its value, because an empty value
    // and an unset variable differ. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)),
        m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Restores the earlier state exactly: a variable that was unset is unset again rather than
    // left empty.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Loads whatever backend the environment names, and drops it after the test.
struct FreshSetup
{
    // Unloading both before and after keeps a backend loaded under one test's variables from
    // serving the next test.
    FreshSetup() { CSetupApi::instance().Unload(); }
    ~FreshSetup() { CSetupApi::instance().Unload(); }
};
} // namespace

TEST(LibusbBackend, NoDongleOnThisMachineIsReportedCleanly)
{
    ScopedEnv backendEnv("TAMBOR_USB_BACKEND", nullptr);
    FreshSetup setup;
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);

    CDongleReader reader;
    EXPECT_FALSE(reader.FindDongle(false));
    // 0xFFFF is the product id the simulated backend reports when its bootloader variable is set;
    // no such device is found here either.
    reader.SetProductId(0xFFFF);
    EXPECT_FALSE(reader.FindDongle(false));
    EXPECT_FALSE(reader.StartReader());
    EXPECT_TRUE(reader.DeviceId().isEmpty());
    CDongleWriter writer;
    EXPECT_FALSE(writer.FindDongle(false));
    EXPECT_FALSE(writer.OpenWriter());
    // With the major version set, the word cannot be refused for an unknown version, so the
    // failure and its DeviceNotOpen status come from the unopened device.
    writer.SetFirmwareMajor(5);
    EXPECT_FALSE(writer.SendWord(BitVector(8, 0)));
    EXPECT_EQ(writer.LastStatus(), UsbStatus::DeviceNotOpen);
    EXPECT_EQ(writer.VendorOutRequest(0x82, 0x7000, 0xEBFF), UsbStatus::DeviceNotOpen);
    reader.StopReader();
    writer.CloseWriter();
    EXPECT_EQ(notices.count(), 0) << "discovery failures are silent here";

    // Notices of arrival and removal can be asked for (or are refused cleanly).
    DeviceNotifier notifier;
    // Either outcome passes; the test only checks that Start's result agrees with IsStarted and
    // that Stop leaves it stopped.
    const bool started = notifier.Start();
    EXPECT_EQ(notifier.IsStarted(), started);
    notifier.Stop();
    EXPECT_FALSE(notifier.IsStarted());
}

TEST(SimEnvironment, BackendAndProfileFromTheEnvironment)
{
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    // With no firmware variable the version bytes after 0xFA are 5, 4, 7, and "4.2.1" gives 4, 2,
    // 1. "SIM" is still named sim. The bootloader variable changes the product id to 0xFFFF, and
    // that row and the sim:legacy row skip the version exchange.
    struct Case
    {
        const char* firmware;
        const char* bootloader;
        const char* backend;
        std::uint16_t productId;
        QByteArray version; // empty: no version reply expected
    } cases[] = {
        {nullptr, nullptr, "sim", 0x0017, QByteArray("\xFA\x05\x04\x07", 4)},
        {"4.2.1", nullptr, "sim", 0x0017, QByteArray("\xFA\x04\x02\x01", 4)},
        {"5.6.0", nullptr, "SIM", 0x0017, QByteArray("\xFA\x05\x06\x00", 4)},
        {nullptr, "1", "sim", 0xFFFF, QByteArray()},
        {nullptr, nullptr, "sim:legacy", 0x0017, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.backend) + " " + (c.firmware ? c.firmware : "-"));
        ScopedEnv backendEnv("TAMBOR_USB_BACKEND", c.backend);
        ScopedEnv firmwareEnv("TAMBOR_SIM_FIRMWARE", c.firmware);
        ScopedEnv bootEnv("TAMBOR_SIM_BOOTLOADER", c.bootloader);
        FreshSetup setup;
        auto backend = UsbBackend::Current();
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->Name(), QStringLiteral("sim"));
        const auto devices = backend->Enumerate(0x5E9B);
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].productId(), c.productId);
        if (c.version.isEmpty())
            continue;

        MessageRecorder frame;
        CDongleReader reader;
        CDongleWriter writer;
        reader.SetMainWindow(&frame);
        ASSERT_TRUE(reader.FindDongle(false));
        ASSERT_TRUE(reader.StartReader());
        // The writer is pointed at the reader's device by its id, the order in which the
        // application connects.
        ASSERT_TRUE(writer.FindDongle(false, reader.DeviceId()));
        ASSERT_TRUE(writer.OpenWriter());
        ASSERT_TRUE(writer.SendWord(BitVector(16, 0), SendOptions::VersionRequest()));
        ASSERT_TRUE(WaitUntil([&] { return !frame.Messages(WM_SPI_DATA).empty(); }));
        // Only the first four reply bytes are compared: 0xFA and the three version numbers of the
        // row.
        EXPECT_EQ(frame.Messages(WM_SPI_DATA)[0].data.left(4), c.version);
        reader.StopReader();
        writer.CloseWriter();
    }
}

TEST(SimEnvironment, TraceFileFromTheEnvironment)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("trace.txt")).toLocal8Bit();
    ScopedEnv backendEnv("TAMBOR_USB_BACKEND", "sim");
    ScopedEnv traceEnv("TAMBOR_SIM_TRACE", path.constData());
    ScopedEnv firmwareEnv("TAMBOR_SIM_FIRMWARE", "2.0.0");
    FreshSetup setup;
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    {
        // The writer lives only in this block, so it is closed before the trace file is read.
        CDongleWriter writer;
        ASSERT_TRUE(writer.FindDongle(false));
        ASSERT_TRUE(writer.OpenWriter());
        ASSERT_TRUE(writer.SendWord(BitVector(16, 0), SendOptions::VersionRequest()));
        const std::uint8_t block[2] = {0xAB, 0x01};
        writer.VendorOutRequest(0x81, 0x7000, 0x7040, block, 2);
    }
    QFile file(QString::fromLocal8Bit(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // First the 8-byte version request, with 0x09 in byte 0. Then the control transfer: the fixed
    // 40, request 0x81, value 7000, index 7040 and the two data bytes in lower case.
    EXPECT_EQ(file.readAll(), QByteArray("OUT 09 30 00 00 00 00 00 00\nCTRL 40 81 7000 7040 ab 01\n"));
}

using Notifier = SimTest;

TEST_F(Notifier, ArrivalAndRemovalNamesMatchTheStoredId)
{
    DeviceNotifier notifier;
    QSignalSpy arrived(&notifier, &DeviceNotifier::arrived);
    QSignalSpy removed(&notifier, &DeviceNotifier::removed);
    // Port 1's dongle is present before Start, so no arrival notice is expected for it; port 10's
    // arrival is the first notice.
    auto present = backend->Attach(SimProfile::Larkspur547(), 1, "1");
    ASSERT_TRUE(notifier.Start());
    EXPECT_TRUE(notifier.Start()) << "a second registration is a successful no-op";

    CDongleReader reader;
    ASSERT_TRUE(reader.FindDongle(false));
    const QString stored = reader.DeviceId();

    auto second = backend->Attach(SimProfile::Larkspur547(), 1, "10");
    backend->Detach(second);
    auto replugged = backend->Replug(present); // same personality: leaves and comes back
    // Two of each are expected: port 10 arriving and leaving, then port 1 leaving and coming back
    // from the replug.
    ASSERT_TRUE(WaitUntil([&] { return arrived.count() == 2 && removed.count() == 2; }));

    const QString tenName = arrived[0][0].toString();
    EXPECT_EQ(tenName, QStringLiteral("\\\\?\\USB#VID_5E9B&PID_0017#1&10&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}"));
    EXPECT_TRUE(DeviceName::IsDongleName(tenName));
    EXPECT_FALSE(DeviceName::NameContainsId(removed[0][0].toString(), stored)) << "port 10 is not port 1";
    EXPECT_TRUE(DeviceName::NameContainsId(removed[1][0].toString(), stored));
    EXPECT_EQ(arrived[1][0].toString(), removed[1][0].toString());

    notifier.Stop();
    backend->Detach(replugged);
    // Delivers any notice still queued, so a notice sent after Stop would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(removed.count(), 2) << "no notices after Stop";
}

TEST_F(Notifier, FailedRegistrationIsReported)
{
    // The simulated hotplug registration is made to fail, so Start must report the failure and
    // leave the notifier stopped.
    backend->SetHotplugFails(true);
    DeviceNotifier notifier;
    EXPECT_FALSE(notifier.Start());
    EXPECT_FALSE(notifier.IsStarted());
}
