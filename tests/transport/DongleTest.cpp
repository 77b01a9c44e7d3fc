#include "CDongleReader.h"
#include "AnswerTag.h"
#include "CDongleWriter.h"
#include "SimFixture.h"
#include "TestHelpers.h"
#include "WireWait.h"

#include <QTemporaryDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {
// readerStoppedByErrors comes from the reader thread: queued to the test's thread and kept
// there, so nothing reads the list while the reader adds to it (a QSignalSpy would).
struct StopNotices
{
    explicit StopNotices(CDongleReader& reader)
    {
        QObject::connect(&reader, &CDongleReader::readerStoppedByErrors, &receiver,
                         [this](quint32 connection) { connections.push_back(connection); }, Qt::QueuedConnection);
    }
    QObject receiver;
    std::vector<quint32> connections;
};

// The application's connection order: reader first, then the writer on the same device.
class DongleTest : public SimTest
{
protected:
    // The reader's thread routes replies into the writer's words owed: it stops before the
    // writer goes (members go in reverse order, the writer first).
    void TearDown() override
    {
        reader.StopReader();
        SimTest::TearDown();
    }
    bool Connect(bool wide = false)
    {
        reader.SetMainWindow(&frame);
        writer.SetMainWindow(&frame);
        if (!reader.FindDongle(wide) || !reader.StartReader())
            return false;
        return writer.FindDongle(wide, reader.DeviceId()) && writer.OpenWriter();
    }
    void Disconnect()
    {
        reader.StopReader();
        writer.CloseWriter();
        reader.ClearDeviceId();
    }
    std::vector<QByteArray> Replies() const
    {
        std::vector<QByteArray> result;
        for (const auto& m : frame.Messages(WM_SPI_DATA))
            result.push_back(m.data);
        return result;
    }

    // The words and packets of the interface thread that waited in the transport and were not
    // written, as the writer tells them (on its own thread).
    struct QueuedLoss
    {
        WireLedger::Key key;
        bool failed;
    };
    void RecordQueuedLosses()
    {
        writer.SetQueuedWordLost([this](const WireLedger::Claim& claim, bool failed) {
            std::lock_guard lock(lossLock);
            losses.push_back({claim.key, failed});
        });
    }
    std::vector<QueuedLoss> Losses()
    {
        std::lock_guard lock(lossLock);
        return losses;
    }
    // Routes each reply to the word it answers, as the application does (the 16-byte packets of
    // firmware 5: a status packet has bit 7 of byte 0 set, the version reply starts with 0xFA and
    // an outputs-only frame's echo has bit 6 of byte 1 set).
    void RouteReplies()
    {
        reader.SetReplyRouter([this](const std::uint8_t* bytes, int count, std::uint64_t mark) {
            const auto kindOf = [&](std::optional<std::uint32_t>) {
                if (count >= 2 && bytes[0] == 0xFA)
                    return OwedWords::Reply::Version;
                if (bytes[0] & 0x80)
                    return OwedWords::Reply::Status;
                return count >= 2 && (bytes[1] & 0x40) ? OwedWords::Reply::Echo : OwedWords::Reply::Word;
            };
            return writer.Owed().Route(kindOf, 0, mark, count >= 2 ? bytes[1] : 0);
        });
    }
    // The dongle connected as the application has it: replies routed to their words, 16-bit
    // words, the words lost in the transport recorded. Null when it did not connect.
    std::shared_ptr<SimDongle> ConnectForQueuing()
    {
        auto dongle = backend->Attach(SimProfile::Larkspur547());
        RouteReplies();
        // Bounds are judged by what the reader has taken in, as in the application.
        writer.Owed().SetCaughtUp([this] { return reader.CaughtUp(); });
        if (!Connect())
            return nullptr;
        writer.SetFirmwareMajor(5);
        writer.SetWordLength(16);
        if (!dongle->WaitForPendingReads(5, 5000))
            return nullptr;
        RecordQueuedLosses();
        return dongle;
    }
    // A worker's frame whose reply is lost and which waits for it as long as the test runs: the
    // interface thread's words sent meanwhile wait in the transport until FreeTheWire, however
    // slow the machine.
    void BusyTheWire(SimDongle& dongle, std::uint32_t word)
    {
        dongle.DropNextReplies(1);
        SendOptions step = Claimed(m_busySender, ++m_busyKey);
        step.claim.bound = std::chrono::hours(1);
        frame.Clear();
        bool sent = false;
        std::thread([&] { sent = writer.SendWord(bitsOf(word, 16), step); }).join();
        EXPECT_TRUE(sent);
        // Its notice is posted; it is in before anything else is looked at (a notice of an
        // earlier word may come with it).
        const BitVector bits = bitsOf(word, 16);
        const QByteArray shown(reinterpret_cast<const char*>(bits.data()), int(bits.size()));
        EXPECT_TRUE(WaitUntil([&] {
            const auto notices = frame.Messages(WM_SPI_WORD_SENT);
            return std::any_of(notices.begin(), notices.end(), [&](const auto& m) { return m.data == shown; });
        }));
        frame.Clear();
    }
    // A worker that sends the host's words one after another, as a continuous send does, until
    // `stop`.
    std::thread SendHostWordsUntil(std::atomic<bool>& stop)
    {
        return std::thread([this, &stop] {
            WireWait::Worker scope([&stop] { return stop.load(); });
            SendOptions host;
            host.hostWord = true;
            while (!stop && writer.SendWord(bitsOf(0x1234, 16), host)) {
            }
        });
    }
    // The busy frame's reply will not come: the line moves on.
    void FreeTheWire() { writer.Owed().Clear(); }

    FrameSender m_busySender;
    WireLedger::Key m_busyKey = 0;
    // Declared before the writer, which tells of losses until it goes.
    std::mutex lossLock;
    std::vector<QueuedLoss> losses;
    MessageRecorder frame;
    CDongleReader reader;
    CDongleWriter writer;
};

// The first byte of each SPI word packet written from `from` on (the word's low byte).
std::vector<std::uint8_t> WordsWritten(const SimDongle& dongle, std::size_t from)
{
    std::vector<std::uint8_t> words;
    const auto log = dongle.OutLog();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == SimOutRecord::Kind::Word)
            words.push_back(log[i].mosi.at(0));
    return words;
}

} // namespace

TEST_F(DongleTest, DiscoveryTakesTransferSizeFromTheRelease)
{
    struct Case
    {
        SimProfile profile;
        bool wide;
        int size;
    } cases[] = {
        {SimProfile::Gen1(), false, 8},
        {SimProfile::Gen1(), true, 8},
        {SimProfile::Larkspur547(), false, 16},
        {SimProfile::Larkspur547(), true, 32},
    };
    for (const Case& c : cases) {
        auto dongle = backend->Attach(c.profile, 1, "3");
        CDongleReader r;
        ASSERT_TRUE(r.FindDongle(c.wide));
        EXPECT_EQ(r.TransferSize(), c.size) << c.profile.name.toStdString() << " wide " << c.wide;
        backend->Detach(dongle);
    }
    // Another release keeps the size of the previous search.
    SimProfile odd = SimProfile::Larkspur547();
    odd.bcdDevice = 0x0300;
    auto first = backend->Attach(SimProfile::Larkspur547(), 1, "1");
    CDongleReader r;
    ASSERT_TRUE(r.FindDongle(true));
    backend->Detach(first);
    backend->Attach(odd, 1, "2");
    ASSERT_TRUE(r.FindDongle(false));
    EXPECT_EQ(r.TransferSize(), 32);

    // Only the searches without wide announce themselves.
    EXPECT_EQ(notices.texts().count(QStringLiteral("The SPI dongle was connected")), 3);
}

TEST_F(DongleTest, DiscoveryPassesOverTakenDevicesAndOtherProducts)
{
    SimProfile busy = SimProfile::Larkspur547();
    busy.claimedElsewhere = true;
    SimProfile locked = SimProfile::Larkspur547();
    locked.openFails = true;
    SimProfile unreadable = SimProfile::Larkspur547();
    unreadable.descriptorFails = true;
    backend->Attach(SimProfile::BootLoader(), 1, "1");
    backend->Attach(busy, 1, "2");
    backend->Attach(locked, 1, "3");
    backend->Attach(unreadable, 1, "4");
    backend->Attach(SimProfile::Larkspur547(), 1, "10");

    CDongleReader r;
    ASSERT_TRUE(r.FindDongle(false));
    EXPECT_EQ(r.DeviceId(), QStringLiteral("USB#VID_5E9B&PID_0017#1&10&0"));

    // The boot loader is found when asked for.
    r.SetProductId(0xFFFF);
    ASSERT_TRUE(r.FindDongle(false));
    EXPECT_EQ(r.DeviceId(), QStringLiteral("USB#VID_5E9B&PID_FFFF#1&1&0"));
}

TEST_F(DongleTest, NothingFoundWithoutDevices)
{
    CDongleReader r;
    EXPECT_FALSE(r.FindDongle(false));
    EXPECT_FALSE(r.StartReader());
    CDongleWriter w;
    EXPECT_FALSE(w.FindDongle(false));
    EXPECT_FALSE(w.OpenWriter());
    EXPECT_FALSE(w.WritePacket(reinterpret_cast<const std::uint8_t*>("\x01"), 1));
    EXPECT_EQ(w.LastStatus(), UsbStatus::DeviceNotOpen);
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(DongleTest, AFailedStartUndoesEveryStep)
{
    SimProfile broken = SimProfile::Larkspur547();
    broken.hasInEndpoint = false;
    auto dongle = backend->Attach(broken);
    ASSERT_TRUE(reader.FindDongle(false));
    EXPECT_FALSE(reader.StartReader());
    {
        // The device was unconfigured again: another object's configuration is the first one.
        CUsbIo probe;
        HDEVINFO list = CUsbIo::CreateDeviceList(DeviceName::InterfaceClassGuid);
        ASSERT_EQ(probe.Open(0, list, DeviceName::InterfaceClassGuid), UsbStatus::Success);
        USBIO_SET_CONFIGURATION config{};
        config.NbOfInterfaces = 1;
        EXPECT_EQ(probe.SetConfiguration(config), UsbStatus::Success);
        CUsbIo::DestroyDeviceList(list);
    }
    // With a sound device the next start works: no buffers, pipe or device left over.
    backend->Detach(dongle);
    backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(reader.FindDongle(false));
    EXPECT_TRUE(reader.StartReader());
}

TEST_F(DongleTest, AFailedConfigurationFailsTheOpenAndTheNextOneWorks)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    // An alternate setting the device does not have: the configuration request fails.
    writer.Device().alternateSetting = 1;
    ASSERT_TRUE(writer.FindDongle(false));
    EXPECT_FALSE(writer.OpenWriter());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(writer.IsDeviceOpen()) << "the writer's device object stays open";
    writer.Device().alternateSetting = 0;
    EXPECT_TRUE(writer.OpenWriter()) << "the open device is configured on the next try";
    writer.CloseWriter();

    reader.Device().alternateSetting = 1;
    ASSERT_TRUE(reader.FindDongle(false));
    EXPECT_FALSE(reader.StartReader());
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_EQ(dongle->PendingReads(), 0);
    reader.Device().alternateSetting = 0;
    EXPECT_TRUE(reader.StartReader()) << "the reader closed its device again, so a retry can open it";
    EXPECT_TRUE(dongle->WaitForPendingReads(5, 5000));
}

TEST_F(DongleTest, ReadsTakeTheDiscoveredSizeAndReadErrorsGoToStderrOnly)
{
    // A 97-bit word makes a 32-byte reply: a wide connection reads it whole ...
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect(true));
    writer.SetFirmwareMajor(5);
    writer.SetWordLength(97);
    ASSERT_TRUE(writer.SendWord(BitVector(97, 1)));
    ASSERT_TRUE(WaitUntil([&] { return !Replies().empty(); }));
    EXPECT_EQ(CDongleReader::ByteCountOf(frame.Messages(WM_SPI_DATA)[0].wParam), 32);
    Disconnect();
    frame.Clear();

    // ... 16-byte reads cannot take it: the read fails, which is told on stderr and nowhere else.
    ASSERT_TRUE(Connect(false));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(writer.SendWord(BitVector(97, 1)));
    dongle->InjectStatusPacket(1, 0x0102); // completes after the failed read
    const bool statusArrived = WaitUntil([&] { return !Replies().empty(); });
    Disconnect(); // cancels the reads still pending: not an error worth a line
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(statusArrived);
    const auto replies = Replies();
    ASSERT_EQ(replies.size(), 1u) << "the failed read is not handed to the frame";
    EXPECT_EQ(std::uint8_t(replies[0][0]), 0x80);
    EXPECT_NE(err.find("ProcessData: Error code 0xE0000012: HC Error: Babble detected.\n"), std::string::npos) << err;
    std::size_t lines = 0;
    for (std::size_t at = err.find("ProcessData:"); at != std::string::npos; at = err.find("ProcessData:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_EQ(notices.count(), 1) << "only the notice of the connection without wide reaches the user";
}

TEST_F(DongleTest, WriterTakesTheReadersDevice)
{
    backend->Attach(SimProfile::Larkspur547(), 1, "1");
    auto second = backend->Attach(SimProfile::Larkspur547(), 1, "2");
    CDongleReader r;
    r.SetMainWindow(&frame);
    // The reader's search takes the first; pretend it took the second by searching it alone.
    SimProfile taken = SimProfile::Larkspur547();
    ASSERT_TRUE(r.FindDongle(false));
    CDongleWriter w;
    ASSERT_TRUE(w.FindDongle(false, QStringLiteral("USB#VID_5E9B&PID_0017#1&2&0")));
    ASSERT_TRUE(w.OpenWriter());
    w.SetFirmwareMajor(5);
    ASSERT_TRUE(w.SendWord(bitsOf(0xA5, 8)));
    EXPECT_EQ(second->OutCount(), 1u) << "the word went to the dongle at the required place";
    EXPECT_FALSE(w.FindDongle(false, QStringLiteral("USB#VID_5E9B&PID_0017#1&7&0")));
}

TEST_F(DongleTest, WordsAndRepliesRoundTripOnBothGenerations)
{
    struct Case
    {
        SimProfile profile;
        std::uint32_t length;
        std::uint64_t value;
        int packetSize;
        int dataAt;
    } cases[] = {
        {SimProfile::Gen1(), 16, 0x1234, 8, 3},
        {SimProfile::Gen1(), 40, 0xA1B2C3D4E5, 8, 3},
        {SimProfile::Larkspur547(), 32, 0xDEADBEEF, 16, 4},
        {SimProfile::Larkspur547(), 96, 0x0102030405060708, 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile.name.toStdString() + " " + std::to_string(c.length));
        auto dongle = backend->Attach(c.profile);
        ASSERT_TRUE(Connect());
        writer.SetFirmwareMajor(std::uint8_t(c.profile.major));
        writer.SetWordLength(c.length);
        frame.Clear();
        ASSERT_TRUE(writer.SendWord(bitsOf(c.value, c.length)));

        // The notice carries the word's bits; the reply echoes the header and the data.
        const auto sent = frame.Messages(WM_SPI_WORD_SENT);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].wParam, c.length);
        EXPECT_EQ(sent[0].data, QByteArray(reinterpret_cast<const char*>(bitsOf(c.value, c.length).data()), int(c.length)));
        ASSERT_TRUE(WaitUntil([&] { return !Replies().empty(); }));
        const auto reply = frame.Messages(WM_SPI_DATA)[0];
        EXPECT_EQ(CDongleReader::ByteCountOf(reply.wParam), c.packetSize);
        EXPECT_EQ(CDongleReader::ConnectionOf(reply.wParam), reader.Connection());
        const auto out = dongle->OutLog();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(reply.data.left(c.dataAt), QByteArray(reinterpret_cast<const char*>(out[0].bytes.data()), c.dataAt));
        // Loopback: the data bytes come back as sent; the low 64 bits sit in the last bytes.
        const int byteCount = int(c.length / 8);
        const int from = c.dataAt + std::max(0, byteCount - 8);
        std::uint64_t back = 0;
        for (int i = from; i < c.dataAt + byteCount; ++i)
            back = back << 8 | std::uint8_t(reply.data[i]);
        EXPECT_EQ(back, c.value);
        EXPECT_TRUE(dongle->Violations().empty());
        Disconnect();
        backend->Detach(dongle);
    }
}

TEST_F(DongleTest, AWorkersNoticeComesBeforeItsReplyAndAlsoWithoutOne)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    writer.SetWordLength(16);
    ASSERT_TRUE(dongle->WaitForPendingReads(5, 5000));
    frame.Clear();
    std::thread worker([&] {
        EXPECT_TRUE(writer.SendWord(bitsOf(0x1111, 16)));
        dongle->DropNextReplies(1); // the second word gets no reply: its notice still comes
        EXPECT_TRUE(writer.SendWord(bitsOf(0x2222, 16)));
        EXPECT_TRUE(writer.SendWord(bitsOf(0x3333, 16)));
    });
    worker.join();
    ASSERT_TRUE(WaitUntil([&] {
        return frame.Messages(WM_SPI_WORD_SENT).size() == 3 && frame.Messages(WM_SPI_DATA).size() == 2;
    }));
    // Each reply comes after the notices of every word it may answer.
    int sent = 0;
    QStringList replies;
    for (const auto& m : frame.All()) {
        if (m.message == WM_SPI_WORD_SENT) {
            ++sent;
        } else if (m.message == WM_SPI_DATA) {
            const int byte4 = std::uint8_t(m.data.at(4));
            replies << QString::number(byte4, 16);
            EXPECT_GE(sent, byte4 == 0x11 ? 1 : 3) << "reply " << byte4 << " came before its word's notice";
        }
    }
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(replies, (QStringList{QStringLiteral("11"), QStringLiteral("33")}));
}

// The interface thread never waits for the wire: a word it sends while another sender's reply is
// owed is taken at once and waits in the transport, in its place in the line; it is written, and
// shown as sent, when its turn comes, and a write that fails there is told to its sender.
TEST_F(DongleTest, AWordOfTheInterfaceThreadWaitsInTheTransportForItsTurn)
{
    const auto dongle = ConnectForQueuing();
    ASSERT_TRUE(dongle);
    BusyTheWire(*dongle, 0x1111);
    const std::size_t before = dongle->OutLog().size();
    EXPECT_TRUE(writer.SendWord(bitsOf(0x2222, 16))) << "taken at once";
    EXPECT_TRUE(writer.SendWord(bitsOf(0x3333, 16)));
    EXPECT_EQ(writer.QueuedWords(), 2u);
    EXPECT_EQ(dongle->OutLog().size(), before) << "not written yet";
    EXPECT_TRUE(frame.Messages(WM_SPI_WORD_SENT).empty()) << "shown as sent only once written";
    // A worker's frame that comes to the wire after them waits behind their places in the line.
    FrameSender sequence;
    bool workerSent = false;
    std::atomic<bool> stop{false}; // set only when the words are not written in time
    std::thread worker([&] {
        WireWait::Worker scope([&stop] { return stop.load(); });
        workerSent = writer.SendWord(bitsOf(0x6666, 16), Claimed(sequence, 9));
    });
    EXPECT_TRUE(WaitUntil([&] { return writer.Owed().Waiting() == 2; })) << "the writer thread and the worker";
    FreeTheWire();
    const bool written = WaitUntil([&] { return writer.QueuedWords() == 0 && dongle->OutLog().size() >= before + 3; });
    stop = true;
    worker.join();
    ASSERT_TRUE(written);
    EXPECT_TRUE(workerSent);
    EXPECT_EQ(WordsWritten(*dongle, before), (std::vector<std::uint8_t>{0x22, 0x33, 0x66}))
        << "in the order they came to the wire";
    EXPECT_TRUE(WaitUntil([&] { return frame.Messages(WM_SPI_WORD_SENT).size() == 3; }));
    EXPECT_TRUE(Losses().empty());

    BusyTheWire(*dongle, 0x4444);
    EXPECT_TRUE(writer.SendWord(bitsOf(0x5555, 16)));
    dongle->StallNextWrite();
    FreeTheWire();
    ASSERT_TRUE(WaitUntil([&] { return Losses().size() == 1; }));
    EXPECT_TRUE(Losses()[0].failed) << "its write failed";
}

// Packets owed no reply (outputs-only, commands) sent while the interface thread's words wait
// keep their place behind them, and a failed write of one is told like a word's.
TEST_F(DongleTest, APacketOwedNoReplyWaitsBehindTheQueuedWordsAndItsFailureIsTold)
{
    const auto dongle = ConnectForQueuing();
    ASSERT_TRUE(dongle);
    BusyTheWire(*dongle, 0x1111);
    const std::size_t before = dongle->OutLog().size();
    EXPECT_TRUE(writer.SendWord(bitsOf(0x2222, 16)));
    EXPECT_TRUE(writer.SendWord(BitVector(16, 0), SendOptions::OutputsOnly()));
    EXPECT_TRUE(writer.SendCommand(1, 0));
    EXPECT_EQ(writer.QueuedWords(), 3u) << "none jumps the queue";
    // The outputs-only packet's write fails.
    std::atomic<int> outs{0};
    dongle->SetSubmitHook([&outs, d = dongle.get()](const UsbBulkTransfer& t) {
        if (t.endpoint == 0x02 && ++outs == 2)
            d->StallNextWrite();
    });
    FreeTheWire();
    ASSERT_TRUE(WaitUntil([&] { return writer.QueuedWords() == 0; }));
    dongle->SetSubmitHook(nullptr);
    const auto log = dongle->OutLog();
    ASSERT_GE(log.size(), before + 2);
    EXPECT_EQ(log[before].mosi.at(0), 0x22) << "the word first";
    ASSERT_EQ(Losses().size(), 1u);
    EXPECT_EQ(Losses()[0].key, 0u) << "a packet nobody claimed";
    EXPECT_TRUE(Losses()[0].failed) << "reported, not taken for sent";
}

// A read that holds the wire for its fetch, both queued: when the read's write fails, its fetch
// is dropped and its sender told, and the line goes on: the words queued after them still go.
TEST_F(DongleTest, AQueuedReadWhoseWriteFailsDropsItsFetchAndTheLineGoesOn)
{
    const auto dongle = ConnectForQueuing();
    ASSERT_TRUE(dongle);
    FrameSender view;
    for (const bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "the read's write fails" : "all written");
        {
            std::lock_guard lock(lossLock);
            losses.clear();
        }
        BusyTheWire(*dongle, 0x1111);
        const std::size_t before = dongle->OutLog().size();
        EXPECT_TRUE(writer.SendWord(bitsOf(0x2222, 16), Claimed(view, 1, {.holdForNext = true})));
        EXPECT_TRUE(writer.SendWord(bitsOf(0x3333, 16)));
        // The view sends the fetch right after its read: it goes right behind the read.
        EXPECT_TRUE(writer.SendWord(bitsOf(0x2323, 16), Claimed(view, 2, {.joins = 1})));
        EXPECT_EQ(writer.QueuedWords(), 3u);
        if (readFails)
            dongle->StallNextWrite();
        FreeTheWire();
        ASSERT_TRUE(WaitUntil([&] { return writer.QueuedWords() == 0; })) << "the writer is not jammed";
        ASSERT_TRUE(WaitUntil([&] { return writer.Owed().Size() == 0; }));
        const auto written = WordsWritten(*dongle, before);
        if (readFails) {
            EXPECT_EQ(written, (std::vector<std::uint8_t>{0x33}));
            const auto lost = Losses();
            ASSERT_EQ(lost.size(), 2u);
            EXPECT_EQ(lost[0].key, 1u);
            EXPECT_TRUE(lost[0].failed) << "the read failed";
            EXPECT_EQ(lost[1].key, 2u);
            EXPECT_FALSE(lost[1].failed) << "its fetch was never written";
        } else {
            EXPECT_EQ(written, (std::vector<std::uint8_t>{0x22, 0x23, 0x33})) << "nothing between read and fetch";
            EXPECT_TRUE(Losses().empty());
        }
        // The window's words that come next go at once again.
        const std::size_t after = dongle->OutLog().size();
        EXPECT_TRUE(writer.SendWord(bitsOf(0x4444, 16)));
        EXPECT_EQ(writer.QueuedWords(), 0u);
        EXPECT_EQ(WordsWritten(*dongle, after), (std::vector<std::uint8_t>{0x44}));
        ASSERT_TRUE(WaitUntil([&] { return writer.Owed().Size() == 0; }));
    }
    // A fetch whose read failed at once is refused at once: it never goes alone.
    const std::size_t before = dongle->OutLog().size();
    dongle->StallNextWrite();
    EXPECT_FALSE(writer.SendWord(bitsOf(0x2222, 16), Claimed(view, 3, {.holdForNext = true})));
    EXPECT_FALSE(writer.SendWord(bitsOf(0x2323, 16), Claimed(view, 4, {.joins = 3})));
    EXPECT_EQ(writer.QueuedWords(), 0u);
    EXPECT_TRUE(WordsWritten(*dongle, before).empty());
}

// The program ends: whatever is owed, queued or being written, the exit frame is the last word
// on the wire, and it goes at once: it waits neither for the reply owed (an hour) nor for the
// write in flight (a minute), and is written long before either.
TEST_F(DongleTest, TheLastWordGoesLastWhateverIsOwedQueuedOrInFlight)
{
    const auto dongle = ConnectForQueuing();
    ASSERT_TRUE(dongle);
    writer.SetWriteWait(100, 600);
    // A frame of a worker whose reply is lost and waited for as long as the test runs, so that
    // the window's word waits in the transport however slow the machine.
    FrameSender sequence;
    SendOptions step = Claimed(sequence, 1);
    step.claim.bound = std::chrono::hours(1);
    dongle->DropNextReplies(1);
    std::thread([&] { EXPECT_TRUE(writer.SendWord(bitsOf(0x1111, 16), step)); }).join();
    dongle->HoldNextWrite();
    std::atomic<bool> workerSent{true};
    std::thread worker([&] {
        // The same frame's next word, whose write never completes; its sender is not a
        // stoppable worker.
        workerSent = writer.SendWord(bitsOf(0x1112, 16), step);
    });
    // Not an ASSERT: the worker is joined whatever happens (the exit frame ends its write).
    EXPECT_TRUE(WaitUntil([&] { return dongle->HeldWrites() == 1; }));
    EXPECT_TRUE(writer.SendWord(bitsOf(0x2222, 16)));     // queued
    EXPECT_EQ(writer.QueuedWords(), 1u);
    const std::size_t before = dongle->OutLog().size();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(writer.SendLastWord(BitVector(16, 0), SendOptions::ExitFrame()));
    const auto took = std::chrono::steady_clock::now() - start;
    worker.join();
    EXPECT_FALSE(workerSent) << "the write in flight was cancelled";
    EXPECT_LT(took, 30s);
    EXPECT_EQ(writer.QueuedWords(), 0u);
    EXPECT_EQ(writer.Owed().Size(), 0u) << "the replies owed were given up";
    const auto log = dongle->OutLog();
    ASSERT_EQ(log.size(), before + 1) << "the queued word was dropped, not written";
    EXPECT_EQ(log.back().kind, SimOutRecord::Kind::ExitFrame);
    EXPECT_FALSE(writer.SendWord(bitsOf(0x3333, 16))) << "nothing follows it";
    EXPECT_FALSE(writer.WritePacket(DonglePackets::BuildCommandPacket(1, 0).data(), 16));
    EXPECT_EQ(dongle->OutLog().size(), before + 1);
}

TEST_F(DongleTest, SpecialFramesAreOptionsOfOneSend)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetWordLength(24);
    writer.SetOutputs(0x0F);
    writer.SetStartPulseWidth(105);

    // Version request before the version is known; any other word fails without a packet.
    EXPECT_FALSE(writer.SendWord(bitsOf(0, 24)));
    ASSERT_TRUE(writer.SendWord(BitVector(16, 0), SendOptions::VersionRequest()));
    ASSERT_TRUE(WaitUntil([&] { return !Replies().empty(); }));
    EXPECT_EQ(Replies()[0].left(4), QByteArray("\xFA\x05\x04\x07", 4));
    writer.SetFirmwareMajor(5);

    // A vector shorter than the word fails before the notice and before any packet.
    EXPECT_FALSE(writer.SendWord(bitsOf(0, 23)));
    EXPECT_FALSE(writer.BuildWordPacket8(bitsOf(0, 23)));
    EXPECT_TRUE(frame.Messages(WM_SPI_WORD_SENT).empty());

    ASSERT_TRUE(writer.SendWord(BitVector(24, 0), SendOptions::OutputsOnly()));
    ASSERT_TRUE(writer.SendWord(BitVector(24, 0), SendOptions::UpdateMode()));
    const SpiSettings after = writer.Settings();
    EXPECT_EQ(after.wordLength, 24u);
    EXPECT_EQ(after.spiType, 0u) << "options never change the shared settings";

    const auto out = dongle->OutLog();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, SimOutRecord::Kind::VersionRequest);
    EXPECT_EQ(out[0].bytes.size(), 8u) << "always the 8-byte packet";
    EXPECT_EQ(out[1].kind, SimOutRecord::Kind::OutputsOnly);
    EXPECT_EQ(dongle->StartPulseWidth(), 105);
    EXPECT_EQ(dongle->Outputs(), 0x0F);
    EXPECT_EQ(out[2].kind, SimOutRecord::Kind::UpdateMode);
    EXPECT_TRUE(frame.Messages(WM_SPI_WORD_SENT).empty()) << "none of these frames is announced";
    EXPECT_TRUE(dongle->Violations().empty());
}

// The worker's words are answered as in the program, and it is a worker as the program's are:
// its stop ends its wait for the wire, so it never waits for room in the dongle after the test.
TEST_F(DongleTest, ConcurrentSendersNeverMixTheirFrames)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    RouteReplies();
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    std::atomic<bool> stop{false};
    std::atomic<int> words{0};
    std::thread worker([&] {
        WireWait::Worker scope([&stop] { return stop.load(); });
        while (!stop) {
            SendOptions o;
            o.storeWordLength = 32;
            if (writer.SendWord(bitsOf(0x12345678, 32), o))
                ++words;
        }
    });
    for (int i = 0; i < 200; ++i) {
        writer.SendWord(BitVector(32, 0), SendOptions::OutputsOnly());
        writer.SendWord(BitVector(16, 0), SendOptions::VersionRequest());
    }
    // Not an ASSERT: the worker is joined whatever happens.
    EXPECT_TRUE(dongle->WaitForOutCount(std::size_t(400 + 50), 5000));
    stop = true;
    worker.join();
    int seen = 0;
    for (const SimOutRecord& r : dongle->OutLog()) {
        if (r.kind == SimOutRecord::Kind::Word) {
            ++seen;
            EXPECT_EQ(r.bitCount, 32u);
            EXPECT_EQ(r.spiType, 0u);
            EXPECT_EQ(r.bytes[1] & 0x40, 0) << "a word never carries the outputs-only flag";
        }
    }
    EXPECT_EQ(seen, words.load());
    for (const auto& v : dongle->Violations())
        ADD_FAILURE() << v;
}

TEST_F(DongleTest, AGivenUpWriteIsCancelledBeforeItsBufferGoes)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    writer.SetWriteWait(1, 50);
    dongle->HoldNextWrite();
    EXPECT_FALSE(writer.SendWord(bitsOf(0xAA, 8)));
    EXPECT_EQ(writer.LastStatus(), UsbStatus::Timeout);
    EXPECT_EQ(dongle->HeldWrites(), 0) << "the transfer was cancelled and collected";
    // The notice went out before the write, so the failed word is still shown as sent.
    EXPECT_EQ(frame.Messages(WM_SPI_WORD_SENT).size(), 1u);
    EXPECT_TRUE(writer.SendWord(bitsOf(0x55, 8))) << "the next word goes through";

    dongle->StallNextWrite();
    EXPECT_FALSE(writer.SendWord(bitsOf(0x55, 8)));
    EXPECT_EQ(writer.LastStatus(), UsbStatus::EndpointHalted);
}

TEST_F(DongleTest, CloseWriterEndsAWriteInFlight)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    dongle->HoldNextWrite();
    std::atomic<bool> result{true};
    std::thread sender([&] { result = writer.SendWord(bitsOf(0xAA, 8)); });
    // Not an ASSERT: the sender is joined whatever happens (the close ends its write).
    EXPECT_TRUE(WaitUntil([&] { return dongle->HeldWrites() == 1; }));
    writer.CloseWriter();
    sender.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.SendWord(bitsOf(0xAA, 8)));
    EXPECT_EQ(writer.LastStatus(), UsbStatus::DeviceNotOpen);
}

TEST_F(DongleTest, ReaderStopsAfterFourErrorsAndSaysSo)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    StopNotices stopped(reader);
    ASSERT_TRUE(dongle->WaitForPendingReads(5, 5000));
    dongle->FailNextReads(4);
    ASSERT_TRUE(WaitUntil([&] { return stopped.connections.size() == 1; }));
    EXPECT_EQ(stopped.connections[0], reader.Connection());
    // The thread tells of its end as it ends: it may still be on its way out.
    EXPECT_TRUE(WaitUntil([&] { return !reader.IsRunning(); }));
    Disconnect();
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.connections.size(), 1u);
}

TEST_F(DongleTest, ShutdownWhileRepliesFlowAndStaleRepliesAreMarked)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    const std::uint32_t first = reader.Connection();
    EXPECT_NE(first, 0u);
    std::atomic<bool> stop{false};
    std::thread poller([&] {
        while (!stop)
            dongle->InjectStatusPacket(5, 0x0101);
    });
    ASSERT_TRUE(WaitUntil([&] { return Replies().size() >= 20; }));
    reader.StopReader(); // must not wait for this thread to handle the replies
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_EQ(dongle->PendingReads(), 0);
    EXPECT_EQ(reader.Connection(), 0u) << "replies still queued are now stale";
    stop = true;
    poller.join();
    EXPECT_EQ(dongle->PendingReads(), 0);

    ASSERT_TRUE(reader.FindDongle(false));
    ASSERT_TRUE(reader.StartReader()) << "a second start on the configured device succeeds";
    EXPECT_NE(reader.Connection(), first);
    dongle->InjectStatusPacket(1, 7);
    auto current = [&] {
        for (const auto& m : frame.Messages(WM_SPI_DATA))
            if (CDongleReader::ConnectionOf(m.wParam) == reader.Connection())
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(current));
    // Replies handed over before the stop carry the old number, so the frame can tell them
    // from the new connection's.
    int stale = 0;
    for (const auto& m : frame.Messages(WM_SPI_DATA)) {
        const std::uint32_t tag = CDongleReader::ConnectionOf(m.wParam);
        EXPECT_TRUE(tag == first || tag == reader.Connection());
        stale += tag != reader.Connection();
    }
    EXPECT_GE(stale, 20);
}

TEST_F(DongleTest, AReplyHandedOverWhileTheReaderStopsKeepsItsConnection)
{
    // The reader thread is caught between a reply's arrival and its hand-over, and the dongle
    // goes (the frame stops the reader) right then. Nothing of the stopped connection may pass
    // for current afterwards: the frame would read it with the layout of no dongle (the word
    // 0x12345678 after outputs 0x0D showed as 0x0D123456).
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    std::atomic<bool> routing{false};
    std::atomic<bool> sawTheStop{false};
    reader.SetReplyRouter([&](const std::uint8_t*, int, std::uint64_t) {
        if (!routing.exchange(true)) {
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (reader.Connection() != 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(1ms);
            sawTheStop = reader.Connection() == 0;
        }
        return 0u;
    });
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    writer.SetWordLength(32);
    writer.SetOutputs(0x0D);
    const std::uint32_t first = reader.Connection();
    ASSERT_TRUE(writer.SendWord(bitsOf(0x12345678, 32)));
    ASSERT_TRUE(WaitUntil([&] { return routing.load(); }));
    reader.StopReader();
    EXPECT_TRUE(sawTheStop) << "the reply was handed over only once the stop had begun";

    ASSERT_TRUE(WaitUntil([&] { return !frame.Messages(WM_SPI_DATA).empty(); }));
    const auto replies = frame.Messages(WM_SPI_DATA);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data.mid(3, 5), QByteArray("\x0D\x12\x34\x56\x78", 5)) << "the echo itself";
    EXPECT_EQ(CDongleReader::ConnectionOf(replies[0].wParam), first);
    EXPECT_NE(CDongleReader::ConnectionOf(replies[0].wParam), reader.Connection()) << "the frame drops it";
}

TEST_F(DongleTest, UnplugDuringTransfersEndsCleanly)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    StopNotices stopped(reader);
    dongle->HoldNextWrite();
    std::atomic<bool> result{true};
    std::thread sender([&] { result = writer.SendWord(bitsOf(0xAA, 8)); });
    ASSERT_TRUE(WaitUntil([&] { return dongle->HeldWrites() == 1; }));
    backend->Detach(dongle);
    sender.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(writer.LastStatus(), UsbStatus::DeviceRemoved);
    ASSERT_TRUE(WaitUntil([&] { return stopped.connections.size() == 1; })) << "a reader that lost its device ends";
    Disconnect();

    // Plugged in again at the same place: found and opened afresh.
    auto again = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(writer.SendWord(bitsOf(0x3C, 8)));
    EXPECT_EQ(again->OutCount(), 1u);
}

TEST_F(DongleTest, BootLoaderWriterStaysOpenForVendorRequests)
{
    auto dongle = backend->Attach(SimProfile::BootLoader());
    reader.SetProductId(0xFFFF);
    ASSERT_TRUE(reader.FindDongle(false));
    ASSERT_TRUE(reader.StartReader());
    EXPECT_FALSE(writer.FindDongle(false, reader.DeviceId())) << "no application firmware there";
    writer.SetProductId(0xFFFF);
    ASSERT_TRUE(writer.FindDongle(false, reader.DeviceId()));
    EXPECT_FALSE(writer.OpenWriter()) << "a boot loader has no OUT endpoint";
    EXPECT_TRUE(writer.IsDeviceOpen());
    std::vector<std::uint8_t> block(64, 0x5A);
    EXPECT_EQ(writer.VendorOutRequest(0x82, 0x7000, 0xEBFF), UsbStatus::Success);
    EXPECT_EQ(writer.VendorOutRequest(0x81, 0x7040, 0x7080, block.data(), 64), UsbStatus::Success);
    EXPECT_EQ(dongle->Flash()[0x7040], 0x5A);
    EXPECT_TRUE(dongle->Violations().empty());
    writer.CloseWriter();
    EXPECT_EQ(writer.VendorOutRequest(0x88, 0, 0), UsbStatus::DeviceNotOpen);
}

TEST_F(DongleTest, TraceHasOneLinePerTransferInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    backend->SetTracePath(path);
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    writer.SetWordLength(16);
    ASSERT_TRUE(writer.SendWord(bitsOf(0xBEEF, 16)));
    ASSERT_TRUE(WaitUntil([&] { return !Replies().empty(); }));
    EXPECT_EQ(writer.VendorOutRequest(0x88, 0, 0), UsbStatus::StallPid) << "not in update mode";
    Disconnect();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("OUT 10 30 02 00 be ef 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(lines[1], QStringLiteral("IN 10 30 02 00 be ef 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(lines[2], QStringLiteral("CTRL 40 88 0000 0000"));
}

// A dongle that never takes the exit frame holds up the end no longer than the frame's own
// bound, not what any other write waits (a minute here): it gives up long before that.
TEST_F(DongleTest, TheExitFrameWaitsForTheDongleOnlyAsLongAsClosingMay)
{
    auto dongle = backend->Attach(SimProfile::Larkspur547());
    ASSERT_TRUE(Connect());
    writer.SetFirmwareMajor(5);
    writer.SetWriteWait(100, 600);
    dongle->HoldNextWrite();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(writer.SendLastWord(BitVector(16, 0), SendOptions::ExitFrame()));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(writer.LastStatus(), UsbStatus::Timeout);
    EXPECT_EQ(dongle->HeldWrites(), 0) << "given up and collected";
    EXPECT_LT(took, 30s);
}

// A burst whose replies come later than its bound and drain (a continuous send): the dongle
// keeps them, so nothing more goes out until they come, and the exit frame finds room and goes
// last. Also when the burst is pipelined and only one reply is late: the replies of the words
// ahead of it come after it went out, and the ones behind it wait behind it in the dongle.
TEST_F(DongleTest, TheExitFrameFindsRoomWhenTheDongleKeepsABurstsLateReplies)
{
    struct Case
    {
        const char* what;
        SimFaults faults;
        std::size_t answered; // words answered before the late reply
    };
    const auto faults = [](int latencyMs, int lateEvery, int lateMs) {
        SimFaults f;
        f.latencyMs = latencyMs;
        f.lateEvery = lateEvery;
        f.lateMs = lateMs;
        return f;
    };
    const Case cases[] = {
        {"every reply 4 s late", faults(4000, 0, 0), 0},
        {"replies 20 ms late, the 100th 6 s late", faults(20, 100, 6000), 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dongle = ConnectForQueuing();
        ASSERT_TRUE(dongle);
        dongle->SetFaults(c.faults);
        const std::size_t before = dongle->OutCount();
        std::atomic<bool> stop{false};
        std::thread worker = SendHostWordsUntil(stop);
        // Given up at its bound and drained, the burst waits for room in the dongle, once the probe
        // that finds out which of the replies are only late went out.
        const std::size_t sent = before + c.answered + OwedWords::kMaxOwed + 1;
        const bool waits = WaitUntil([&] {
            return dongle->OutCount() >= sent && writer.Owed().Size() == 0 && writer.Owed().Waiting() == 1;
        });
        stop = true;
        worker.join();
        EXPECT_TRUE(waits);
        EXPECT_EQ(dongle->OutCount(), sent) << "nothing more went out";
        EXPECT_TRUE(writer.SendLastWord(BitVector(16, 0), SendOptions::ExitFrame()));
        const auto log = dongle->OutLog();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2].kind, SimOutRecord::Kind::VersionRequest) << "the probe";
        EXPECT_EQ(log.back().kind, SimOutRecord::Kind::ExitFrame);
        Disconnect();
        backend->Detach(dongle);
    }
}

// Polls and outputs-only frames of the interface thread (a view's timer, a pin clicked) beside a
// burst that fills the dongle's room: their replies take room too, so they go only when there is
// some, the interface thread never waits for it (they wait in the transport), a burst waiting for
// room does not starve them, and the exit frame still finds room and goes last.
TEST_F(DongleTest, PollsAndOutputsOnlyFramesGoOnlyWhenTheDongleHasRoomForTheirReplies)
{
    struct Case
    {
        const char* what;
        int latencyMs;
        bool theyGo; // before the exit frame
    };
    const Case cases[] = {
        {"every reply 4 s late: the room stays full", 4000, false},
        {"every reply 300 ms late: room comes free while the burst goes on", 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dongle = ConnectForQueuing();
        ASSERT_TRUE(dongle);
        SimFaults faults;
        faults.latencyMs = c.latencyMs;
        dongle->SetFaults(faults);
        const std::size_t before = dongle->OutCount();
        std::atomic<bool> stop{false};
        std::thread worker = SendHostWordsUntil(stop);
        // The burst waits for room.
        ASSERT_TRUE(WaitUntil([&] {
            return dongle->OutCount() >= before + OwedWords::kMaxOwed && writer.Owed().Waiting() == 1;
        }));
        const std::size_t sent = dongle->OutCount();
        const auto others = [&dongle] {
            std::size_t n = 0;
            for (const SimOutRecord& r : dongle->OutLog())
                n += (r.kind == SimOutRecord::Kind::Command && r.commandKind == 2) ||
                     r.kind == SimOutRecord::Kind::OutputsOnly;
            return n;
        };
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(writer.SendCommand(2, 0));
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(writer.SendWord(BitVector(16, 0), SendOptions::OutputsOnly()));
        if (c.theyGo) {
            EXPECT_TRUE(WaitUntil([&] { return others() == 5; })) << "all five went while the burst goes on";
        } else {
            // The writer thread waits for room beside the burst; nothing went out.
            EXPECT_TRUE(WaitUntil([&] { return writer.Owed().Waiting() == 2; }));
            EXPECT_EQ(dongle->OutCount(), sent);
        }
        stop = true;
        worker.join();
        EXPECT_TRUE(writer.SendLastWord(BitVector(16, 0), SendOptions::ExitFrame()));
        const auto log = dongle->OutLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().kind, SimOutRecord::Kind::ExitFrame);
        EXPECT_EQ(others(), c.theyGo ? 5u : 0u);
        EXPECT_EQ(dongle->WritesThatFoundItFull(), 0u) << "no packet found the dongle full";
        EXPECT_TRUE(dongle->Violations().empty());
        Disconnect();
        backend->Detach(dongle);
    }
}

// Every second status packet lost, polls of two commands taking turns: a status packet answers
// the oldest poll of its own command and frees the places of the lost ones before it, so the
// room comes free; none is taken for the answer of the probe, which no poll's can be.
TEST_F(DongleTest, AStatusPacketAnswersOnlyAPollOfItsCommand)
{
    const auto dongle = ConnectForQueuing();
    ASSERT_TRUE(dongle);
    SimFaults faults;
    faults.dropStatusEvery = 2;
    dongle->SetFaults(faults);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(writer.SendCommand(i % 2 ? 5 : 1, 0));
    ASSERT_TRUE(WaitUntil([&] { return Replies().size() == 5; })) << "the answers to command 1";
    EXPECT_EQ(writer.Owed().InTheDongle(), 0u) << "the lost answers hold no place";
    for (const auto& m : frame.Messages(WM_SPI_DATA)) {
        EXPECT_EQ(std::uint8_t(m.data.at(1)), 1);
        EXPECT_NE(AnswerTag::OfWParam(m.wParam), AnswerTag::Probe());
    }
    Disconnect();
}

// The program stood still with a frame's reply in the reader, not yet taken in (the reader held
// back): another sender's word waits, however long past the frame's bound, until the reader has
// taken the reply in and handed it to its own word; only then does the other word go.
TEST_F(DongleTest, ARepliesHeldInTheReaderGoesToItsOwnWordBeforeAnyLaterWordGoes)
{
    const auto dongle = ConnectForQueuing();
    ASSERT_TRUE(dongle);
    // The reader's router waits at the gate; it outlives the case, as the reader may route
    // another reply while the fixture stops it.
    struct Gate
    {
        std::mutex lock;
        std::condition_variable changed;
        bool held = true, reached = false;
        std::uint64_t answered = 0;
        void Release()
        {
            std::lock_guard guard(lock);
            held = false;
            changed.notify_all();
        }
    };
    const auto gate = std::make_shared<Gate>();
    reader.SetReplyRouter([this, gate](const std::uint8_t* bytes, int count, std::uint64_t mark) {
        {
            std::unique_lock lock(gate->lock);
            gate->reached = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return !gate->held; });
        }
        std::uint64_t number = 0;
        const std::uint32_t tag = writer.Owed().Route(
            [](std::optional<std::uint32_t>) { return OwedWords::Reply::Word; }, 0, mark, count > 1 ? bytes[1] : 0, &number);
        std::lock_guard lock(gate->lock);
        if (gate->answered == 0)
            gate->answered = number;
        return tag;
    });
    // However the case ends, the reader is let go before it is stopped.
    struct Releases
    {
        std::shared_ptr<Gate> gate;
        ~Releases() { gate->Release(); }
    } releases{gate};
    FrameSender view, sequence;
    SendOptions read = Claimed(view, 1);
    read.claim.bound = std::chrono::milliseconds(100);
    const std::size_t before = dongle->OutCount();
    ASSERT_TRUE(writer.SendWord(bitsOf(0x1111, 16), read));
    const std::uint64_t readWord = writer.Owed().LastWritten();
    {
        std::unique_lock lock(gate->lock);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->reached; }));
    }
    std::atomic<bool> stop{false}, sent{false};
    std::thread worker([&] {
        WireWait::Worker scope([&stop] { return stop.load(); });
        sent = writer.SendWord(bitsOf(0x2222, 16), Claimed(sequence, 2));
    });
    // Three times the read's bound and drain on the wall's clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(dongle->OutCount(), before + 1) << "nothing went out while the reply was held";
    gate->Release();
    const bool written = WaitUntil([&] { return sent.load(); });
    stop = true;
    worker.join();
    EXPECT_TRUE(written);
    // Noted by the router just after the turnstile let the worker go.
    const auto answered = [&] {
        std::lock_guard lock(gate->lock);
        return gate->answered;
    };
    EXPECT_TRUE(WaitUntil([&] { return answered() != 0; }));
    EXPECT_EQ(answered(), readWord) << "the reply went to its own word";
}
