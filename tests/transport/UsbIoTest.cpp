/*
 * Drives the USB wrapper classes against the simulated bus that SimTest installs. The tests cover
 * opening and configuring a device, binding pipes, vendor control requests, the buffer pool,
 * waiting on and aborting reads, and the reader thread's count of failed reads. Each test attaches
 * a simulated device profile, lists devices by the interface class GUID and opens instance 0.
 * Where a test reads, it sets the configuration before binding IN endpoint 0x81.
 */
#include "CUsbIoBufferPool.h"
#include "CUsbIoPipe.h"
#include "CUsbIoThread.h"
#include "DeviceName.h"
#include "SimFixture.h"

#include <atomic>
#include <cstring>
#include <set>

namespace {
const char* kGuid = DeviceName::InterfaceClassGuid;

// The device list is created on construction and destroyed in the destructor, so it is freed
// however a test leaves, including a failed ASSERT.
struct ListHolder
{
    HDEVINFO list = CUsbIo::CreateDeviceList(kGuid);
    ~ListHolder() { CUsbIo::DestroyDeviceList(list); }
};

// One interface whose only set field is MaximumTransferSize; every other field is zeroed.
USBIO_SET_CONFIGURATION Config(std::uint32_t maxSize)
{
    USBIO_SET_CONFIGURATION c{};
    c.NbOfInterfaces = 1;
    c.InterfaceList[0].MaximumTransferSize = maxSize;
    return c;
}

// The first device opened and configured, with its IN pipe bound.
struct InPipe
{
    ListHolder holder;
    CUsbIo device;
    CUsbIoPipe in;
    bool Open()
    {
        // The steps short-circuit, so Open returns false at the first failure without attempting
        // the later ones.
        return device.Open(0, holder.list, kGuid) == UsbStatus::Success &&
               device.SetConfiguration(Config(4096)) == UsbStatus::Success &&
               in.Bind(0, 0x81, holder.list, kGuid) == UsbStatus::Success;
    }
};
} // namespace

using UsbIo = SimTest;

TEST_F(UsbIo, OpenAndRequestEdges)
{
    backend->Attach(SimProfile::Larkspur547());
    ListHolder holder;
    ASSERT_NE(holder.list, nullptr);

    CUsbIo io;
    std::array<std::uint8_t, 18> descriptor{};
    // Requests on an object that has not been opened return DeviceNotOpen. A null GUID is
    // InvalidArgument, and index 1 is NoSuchInstance because only one device is attached.
    EXPECT_EQ(io.GetDeviceDescriptor(descriptor), UsbStatus::DeviceNotOpen);
    EXPECT_EQ(io.IoctlSync(UsbIoctl::Unconfigure, nullptr, 0, nullptr, 0, nullptr), UsbStatus::DeviceNotOpen);
    EXPECT_EQ(io.Open(0, holder.list, nullptr), UsbStatus::InvalidArgument);
    EXPECT_EQ(io.Open(1, holder.list, kGuid), UsbStatus::NoSuchInstance);
    EXPECT_EQ(io.QueryDeviceInterface(1, holder.list, kGuid), UsbStatus::NoSuchInstance);

    ASSERT_EQ(io.Open(0, holder.list, kGuid), UsbStatus::Success);
    EXPECT_EQ(io.Open(0, holder.list, kGuid), UsbStatus::AlreadyOpen);
    EXPECT_TRUE(io.IsOpen()) << "a second Open leaves the object as it was";
    ASSERT_EQ(io.GetDeviceDescriptor(descriptor), UsbStatus::Success);
    // A USB device descriptor stores idVendor in bytes 8–9 and bcdDevice in bytes 12–13, low byte
    // first.
    EXPECT_EQ(descriptor[8] | descriptor[9] << 8, 0x5E9B);
    EXPECT_EQ(descriptor[12] | descriptor[13] << 8, 0x0200);
    USBIO_DRIVER_INFO info;
    ASSERT_EQ(io.GetDriverInfo(info), UsbStatus::Success);
    EXPECT_EQ(info.APIVersion >> 8, 2u);
    EXPECT_GE(info.APIVersion & 0xFF, 0x31u);
    // An I/O control code the backend does not know gives NotSupported rather than an error from
    // the device.
    EXPECT_EQ(io.IoctlSync(0x80942FFF, nullptr, 0, nullptr, 0, nullptr), UsbStatus::NotSupported);

    // Two objects on one device: the second configuration is "already configured", and the
    // interface stays claimed until both have let go.
    CUsbIo other;
    ASSERT_EQ(other.Open(0, holder.list, kGuid), UsbStatus::Success);
    EXPECT_EQ(io.SetConfiguration(Config(4096)), UsbStatus::Success);
    // The second object is refused with AlreadyConfigured even though it asks for a different
    // transfer size.
    EXPECT_EQ(other.SetConfiguration(Config(8)), UsbStatus::AlreadyConfigured);
    CUsbIoPipe pipe;
    EXPECT_EQ(pipe.Bind(0, 0x81, holder.list, kGuid), UsbStatus::Success);
    EXPECT_EQ(pipe.Bind(0, 0x81, holder.list, kGuid), UsbStatus::AlreadyBound);
    EXPECT_EQ(io.Unconfigure(), UsbStatus::Success);
    CUsbIoPipe second;
    EXPECT_EQ(second.Bind(0, 0x02, holder.list, kGuid), UsbStatus::Success) << "still configured by the other object";
    CUsbIoPipe missing;
    // This profile has no endpoint 0x83, so Bind reports PipeNotFound.
    EXPECT_EQ(missing.Bind(0, 0x83, holder.list, kGuid), UsbStatus::PipeNotFound);

    io.Close();
    io.Close(); // safe on a closed object
    EXPECT_FALSE(io.IsOpen());
}

// A vendor OUT request is sent with request type 0x40 and the given request, value and index. When
// the simulated device hangs, the request ends with Timeout; both attempts are logged, each with
// its 5000 ms bound.
TEST_F(UsbIo, VendorRequestsAreBoundedAndLogged)
{
    auto dongle = backend->Attach(SimProfile::BootLoader());
    ListHolder holder;
    CUsbIo io;
    ASSERT_EQ(io.Open(0, holder.list, kGuid), UsbStatus::Success);
    USBIO_CLASS_OR_VENDOR_REQUEST request;
    request.Request = 0x82;
    request.Value = 0x7000;
    request.Index = 0xEBFF;
    std::uint32_t length = 0;
    EXPECT_EQ(io.VendorOutRequest(request, nullptr, length), UsbStatus::Success);

    dongle->SetControlHang(true);
    EXPECT_EQ(io.VendorOutRequest(request, nullptr, length), UsbStatus::Timeout);
    const auto log = dongle->ControlLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].requestType, 0x40);
    EXPECT_EQ(log[0].request, 0x82);
    EXPECT_EQ(log[0].value, 0x7000);
    EXPECT_EQ(log[0].index, 0xEBFF);
    EXPECT_EQ(log[1].timeoutMs, 5000u) << "control requests carry the 5 s bound";
}

TEST(UsbIoBufferPool, AllocateOnceGetAndPut)
{
    // A second Allocate fails while buffers exist and keeps the first pool of five 16-byte
    // buffers. Get returns null once all are taken, Put returns them, and after Free the pool can
    // be allocated again.
    CUsbIoBufferPool pool;
    ASSERT_TRUE(pool.Allocate(16, 5));
    EXPECT_FALSE(pool.Allocate(32, 2)) << "a second Allocate leaves the buffers";
    EXPECT_EQ(pool.CurrentCount(), 5u);
    std::set<std::uint8_t*> data;
    std::vector<CUsbIoBuffer*> taken;
    while (CUsbIoBuffer* b = pool.Get()) {
        EXPECT_EQ(b->Size(), 16u);
        data.insert(b->Buffer());
        taken.push_back(b);
    }
    EXPECT_EQ(taken.size(), 5u);
    EXPECT_EQ(data.size(), 5u) << "each buffer has its own part of the block";
    EXPECT_EQ(pool.CurrentCount(), 0u);
    for (CUsbIoBuffer* b : taken)
        pool.Put(b);
    EXPECT_EQ(pool.CurrentCount(), 5u);
    pool.Free();
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_TRUE(pool.Allocate(8, 1)) << "after Free the pool can be made again";
}

TEST_F(UsbIo, WaitTimeOutLeavesTheTransferPendingAndExtraEventInterrupts)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    InPipe pipe;
    ASSERT_TRUE(pipe.Open());
    CUsbIoPipe& in = pipe.in;

    CUsbIoBuffer buffer(16);
    ASSERT_TRUE(in.Read(&buffer));
    EXPECT_EQ(buffer.Status, UsbStatus::Pending);
    // A 1 ms wait ends with Timeout but leaves the read pending, so a later wait on the same
    // buffer can still complete it.
    EXPECT_EQ(in.WaitForCompletion(&buffer, 1), UsbStatus::Timeout);
    EXPECT_EQ(buffer.Status, UsbStatus::Pending) << "still pending after the time-out";

    TransferEvent extra;
    extra.Set();
    // With the extra event already set, this wait returns ExtraEvent instead of the read's
    // outcome.
    EXPECT_EQ(in.WaitForCompletion(&buffer, -1, &extra), UsbStatus::ExtraEvent);

    dongle->InjectStatusPacket(1, 0x1234);
    EXPECT_EQ(in.WaitForCompletion(&buffer, 1000), UsbStatus::Success) << "the second wait completes the same read";
    EXPECT_EQ(buffer.BytesTransferred, 16u);
    EXPECT_EQ(buffer.Buffer()[4], 0x12);
    // Waiting again on a transfer that has ended returns its stored status at once, even with a 0
    // ms limit.
    EXPECT_EQ(in.WaitForCompletion(&buffer, 0), UsbStatus::Success) << "an ended transfer returns its status";

    // Abort makes a pending read end.
    CUsbIoBuffer second(16);
    ASSERT_TRUE(in.Read(&second));
    // Aborting the pipe ends the pending read with Cancelled.
    in.AbortPipe();
    EXPECT_EQ(in.WaitForCompletion(&second, 1000), UsbStatus::Cancelled);
}

TEST_F(UsbIo, AnAbortWhileAReadIsBeingSubmittedStillEndsIt)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    InPipe pipe;
    ASSERT_TRUE(pipe.Open());
    CUsbIoPipe& in = pipe.in;
    // The shutdown's abort comes while the read is on its way to the device: the read must
    // still end, or the reader thread would wait for it for ever.
    bool aborted = false;
    // The hook runs while the read is being submitted; the flag makes only the first submission
    // abort the pipe. PendingReads of 0 shows the aborted read was collected.
    dongle->SetSubmitHook([&](const UsbBulkTransfer&) {
        if (!aborted) {
            aborted = true;
            in.AbortPipe();
        }
    });
    CUsbIoBuffer buffer(16);
    ASSERT_TRUE(in.Read(&buffer));
    EXPECT_EQ(in.WaitForCompletion(&buffer, 1000), UsbStatus::Cancelled);
    EXPECT_EQ(dongle->PendingReads(), 0);
    dongle->SetSubmitHook(nullptr);
}

namespace {
// Counts what the reader thread hands over.
class CountingReader : public CUsbIoReader
{
public:
    // The counters are atomic because ProcessData runs on the reader thread while the test polls
    // them.
    std::atomic<int> good{0}, bad{0};
    bool EndedByErrors() const { return m_endedByErrors; }

protected:
    // A buffer with status 0 counts as good; any other status counts as bad.
    void ProcessData(CUsbIoBuffer* buffer) override { (buffer->Status == 0 ? good : bad)++; }
};
} // namespace

TEST_F(UsbIo, ReaderThreadStartStopAndErrorLimit)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ListHolder holder;
    CUsbIo device;
    ASSERT_EQ(device.Open(0, holder.list, kGuid), UsbStatus::Success);
    ASSERT_EQ(device.SetConfiguration(Config(4096)), UsbStatus::Success);

    CountingReader reader;
    EXPECT_TRUE(reader.ShutdownThread()) << "no thread: nothing to do";
    ASSERT_EQ(reader.Bind(0, 0x81, holder.list, kGuid), UsbStatus::Success);
    ASSERT_TRUE(reader.AllocateBuffers(16, 5));
    // With StartThread(3) three failed reads in a row are tolerated and the fourth ends the
    // thread. The five buffers allocated above keep five reads pending.
    ASSERT_TRUE(reader.StartThread(3));
    EXPECT_FALSE(reader.StartThread(3)) << "one thread at a time";
    ASSERT_TRUE(dongle->WaitForPendingReads(5, 5000)) << "five reads are kept pending";

    // Device powered down never counts.
    dongle->FailNextReads(8, UsbStatus::PoweredDown);
    ASSERT_TRUE(WaitUntil([&] { return reader.bad >= 8; }));
    ASSERT_TRUE(dongle->WaitForPendingReads(5, 5000));
    EXPECT_TRUE(reader.ThreadRunning());

    // Three failures in a row are tolerated, a good read resets the count.
    dongle->FailNextReads(3);
    // Three more failures bring bad to 11; the good read injected next resets the run, so the
    // following three, bringing bad to 14, still leave the thread running.
    ASSERT_TRUE(WaitUntil([&] { return reader.bad >= 11; }));
    dongle->InjectStatusPacket(2, 1);
    ASSERT_TRUE(WaitUntil([&] { return reader.good >= 1; }));
    dongle->FailNextReads(3);
    ASSERT_TRUE(WaitUntil([&] { return reader.bad >= 14; }));
    ASSERT_TRUE(dongle->WaitForPendingReads(5, 5000));
    EXPECT_TRUE(reader.ThreadRunning());

    // The fourth in a row ends the thread.
    dongle->FailNextReads(4);
    // Four failures in a row end the thread. EndedByErrors turns true, and the reads still pending
    // are aborted and collected.
    ASSERT_TRUE(WaitUntil([&] { return !reader.ThreadRunning(); }));
    EXPECT_TRUE(reader.EndedByErrors());
    EXPECT_EQ(dongle->PendingReads(), 0) << "the reads still pending were aborted and collected";
    EXPECT_TRUE(reader.ShutdownThread());
    // After the thread ended by itself, ShutdownThread succeeds and a new thread may start. After
    // a normal shutdown EndedByErrors is false again.
    EXPECT_TRUE(reader.StartThread(3)) << "after it ended by itself a new thread may start";
    ASSERT_TRUE(dongle->WaitForPendingReads(5, 5000));
    EXPECT_TRUE(reader.ShutdownThread());
    EXPECT_EQ(dongle->PendingReads(), 0);
    EXPECT_FALSE(reader.EndedByErrors());
}
