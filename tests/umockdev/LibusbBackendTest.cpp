// The real libusb backend, discovery and configuration against emulated dongles: the way the
// program finds and opens a dongle on a machine, without one plugged in.
#include "CDongleReader.h"
#include "CDongleWriter.h"
#include "LibusbBackend.h"
#include "RecordingNotifier.h"
#include "TestHelpers.h"
#include "UsbEmulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

class LibusbOnEmulatedBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_unique<UsbEmulation>();
        // A test bed exists now; without the preload it would redirect nothing.
        ASSERT_TRUE(UsbEmulation::Available()) << "run under umockdev-wrapper";
    }
    // libusb reads the bus when it starts, so the dongles present at start go in first.
    void StartLibusb()
    {
        backend = LibusbBackend::Create();
        ASSERT_NE(backend, nullptr);
        UsbBackend::Install(backend);
    }
    void TearDown() override
    {
        UsbBackend::Install(nullptr);
        backend.reset();
        bus.reset();
    }
    bool Seen(const QString& request) const
    {
        const auto requests = bus->Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }

    RecordingNotifier notes;
    ScopedNotifier scope{&notes};
    std::unique_ptr<UsbEmulation> bus;
    std::shared_ptr<LibusbBackend> backend;
};

UsbEmulation::Dongle BootLoader()
{
    UsbEmulation::Dongle d;
    d.productId = 0xFFFF;
    d.bcdDevice = 0x0100;
    d.hasOutEndpoint = false;
    d.address = 3;
    d.port = QStringLiteral("2");
    return d;
}

} // namespace

TEST_F(LibusbOnEmulatedBus, FindsOpensAndConfiguresTheApplicationAndTheBootLoader)
{
    bus->Add(UsbEmulation::Dongle{});
    bus->Add(BootLoader());
    StartLibusb();

    const std::vector<UsbDeviceInfo> found = backend->Enumerate(0x5E9B);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].productId(), 0x0017);
    EXPECT_EQ(found[0].bcdDevice(), 0x0200);
    EXPECT_EQ(found[0].location(), QStringLiteral("1&1&0"));
    EXPECT_EQ(found[1].productId(), 0xFFFF);
    EXPECT_EQ(found[1].location(), QStringLiteral("1&2&0"));

    // The application firmware: both ends found at one place, the OUT pipe bound.
    CDongleReader reader;
    ASSERT_TRUE(reader.FindDongle(false));
    EXPECT_EQ(reader.TransferSize(), 16);
    EXPECT_EQ(reader.DeviceId(), QStringLiteral("USB#VID_5E9B&PID_0017#1&1&0"));
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The SPI dongle was connected")});
    CDongleWriter writer;
    ASSERT_TRUE(writer.FindDongle(false, reader.DeviceId()));
    ASSERT_TRUE(writer.OpenWriter());
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_TRUE(Seen(QStringLiteral("CLAIMINTERFACE")) || Seen(QStringLiteral("DISCONNECT_CLAIM")));
    // The reader's configuration and pipe: reads are not played by the emulation, so the
    // reader ends by itself after its errors; stopping it is clean either way.
    ASSERT_TRUE(reader.StartReader());
    reader.StopReader();
    writer.CloseWriter();
    EXPECT_TRUE(Seen(QStringLiteral("RELEASEINTERFACE")));

    // The boot loader: found under its own product id; it has no OUT endpoint, so the writer
    // keeps only the device open, for the programming requests.
    CDongleReader loaderReader;
    loaderReader.SetProductId(0xFFFF);
    ASSERT_TRUE(loaderReader.FindDongle(true));
    EXPECT_EQ(loaderReader.TransferSize(), 8);
    EXPECT_EQ(loaderReader.DeviceId(), QStringLiteral("USB#VID_5E9B&PID_FFFF#1&2&0"));
    CDongleWriter loaderWriter;
    loaderWriter.SetProductId(0xFFFF);
    ASSERT_TRUE(loaderWriter.FindDongle(false, loaderReader.DeviceId()));
    EXPECT_FALSE(loaderWriter.OpenWriter());
    EXPECT_TRUE(loaderWriter.IsDeviceOpen());
    loaderWriter.CloseWriter();
}

TEST_F(LibusbOnEmulatedBus, ConfiguringCarriesOnWhereDetachingADriverIsNotSupported)
{
    bus->Add(UsbEmulation::Dongle{});
    bus->SetDetachSupported(false);
    StartLibusb();
    const std::vector<UsbDeviceInfo> found = backend->Enumerate(0x5E9B);
    ASSERT_EQ(found.size(), 1u);
    std::shared_ptr<UsbDeviceHandle> handle;
    ASSERT_EQ(backend->Open(found[0], handle), UsbStatus::Success);
    bus->ClearRequests();
    EXPECT_EQ(handle->Configure(0, 0, 0), UsbStatus::Success);
    EXPECT_TRUE(Seen(QStringLiteral("CLAIMINTERFACE"))) << "claimed without detaching";
    EXPECT_TRUE(handle->HasEndpoint(0x81));
    EXPECT_TRUE(handle->HasEndpoint(0x02));
    handle->ReleaseInterface(0);
}

TEST_F(LibusbOnEmulatedBus, HotplugNamesArrivalsAndRemovalsAlsoAfterARestart)
{
    const QString first = bus->Add(UsbEmulation::Dongle{});
    StartLibusb();
    std::mutex lock;
    std::vector<std::pair<bool, QString>> events;
    auto record = [&](bool arrived, const UsbDeviceInfo& info) {
        std::lock_guard guard(lock);
        events.emplace_back(arrived, info.location() + QStringLiteral("/%1").arg(info.productId(), 4, 16, QLatin1Char('0')));
    };
    auto seen = [&] {
        std::lock_guard guard(lock);
        return events;
    };
    auto told = [&] {
        QStringList out;
        for (const auto& [arrived, name] : seen())
            out << (arrived ? QStringLiteral("+") : QStringLiteral("-")) + name;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_TRUE(backend->StartHotplug(record));
    UsbEmulation::Dongle second;
    second.address = 4;
    second.port = QStringLiteral("3");
    const QString added = bus->Add(second);
    ASSERT_TRUE(waitUntil([&] { return seen().size() == 1; })) << told();
    bus->Remove(added);
    ASSERT_TRUE(waitUntil([&] { return seen().size() == 2; })) << told();
    EXPECT_EQ(seen()[0], std::make_pair(true, QStringLiteral("1&3&0/0017")));
    EXPECT_EQ(seen()[1], std::make_pair(false, QStringLiteral("1&3&0/0017"))) << "the present device was not announced";

    // Stopped, the first dongle goes and a boot loader comes to the same place; notices on
    // again, the boot loader's removal is named as the boot loader, not as what was there before.
    backend->StopHotplug();
    bus->Remove(first);
    UsbEmulation::Dongle loader = BootLoader();
    loader.address = 2;
    loader.port = QStringLiteral("1");
    const QString again = bus->Add(loader);
    ASSERT_TRUE(waitUntil([&] { return backend->Enumerate(0x5E9B).size() == 1; }));
    ASSERT_TRUE(backend->StartHotplug(record));
    bus->Remove(again);
    // libusb may still hand over what happened while the notices were off (the dongle's
    // departure, the boot loader's arrival), when its event thread had not got to them by the
    // restart; however that went, the boot loader's removal comes last, and nothing after the
    // restart is named as the dongle that was there before.
    const std::pair<bool, QString> loaderGone{false, QStringLiteral("1&1&0/ffff")};
    ASSERT_TRUE(waitUntil([&] { return seen().size() >= 3 && seen().back() == loaderGone; })) << told();
    for (std::size_t i = 2; i < seen().size(); ++i)
        EXPECT_TRUE(seen()[i].second.endsWith(QLatin1String("/ffff"))) << told();
    backend->StopHotplug();
}
