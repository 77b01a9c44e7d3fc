// The rules of the packet writer that hang on a moment: a write in flight ends with its worker's
// stop and with the close, each reply carries the newest word written when it arrived, a fetch
// goes right behind its read wherever the read is, and an in-order run goes after what the
// interface thread queued before it.

#include "CDongleReader.h"
#include "CDongleWriter.h"
#include "SimFixture.h"
#include "TestHelpers.h"
#include "WireWait.h"

#include <QString>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// A simulated dongle on a bus of its own, connected as the program connects it: the reader
// marks each reply with the newest word written and routes it to its word, 16-bit words.
class Bench
{
public:
    struct Routed
    {
        std::uint64_t mark;
        std::uint64_t number; // the word it answers
    };

    Bench() { UsbBackend::Install(m_backend); }
    ~Bench()
    {
        reader.StopReader();
        writer.CloseWriter();
        UsbBackend::Install(nullptr);
    }

    bool Connect()
    {
        dongle = m_backend->Attach(SimProfile::Larkspur547());
        reader.SetMainWindow(&frame);
        writer.SetMainWindow(&frame);
        reader.SetWrittenWords(&writer.Owed());
        reader.SetReplyRouter([this](const std::uint8_t*, int, std::uint64_t mark) -> std::uint32_t {
            OwedWords& owed = writer.Owed();
            if (!owed.Next())
                return 0;
            const OwedWords::Answer answer = owed.Take(0, mark);
            {
                std::lock_guard lock(m_routedLock);
                m_routed.push_back({mark, answer.number});
            }
            return owed.Hand(answer);
        });
        const bool open = reader.FindDongle(false) && reader.StartReader() &&
                          writer.FindDongle(false, reader.DeviceId()) && writer.OpenWriter();
        writer.SetFirmwareMajor(5);
        writer.SetWordLength(16);
        return open && dongle->WaitForPendingReads(5, 5000);
    }

    // Another sender's word is owed a reply that only the turnstile knows of: the interface
    // thread's words wait in the transport until FreeTheWire, however slow the machine.
    void BusyTheWire()
    {
        OwedWords::Turn turn(writer.Owed(), {16, false, &m_busy, std::chrono::hours(1)}, OwedWords::Now{});
        EXPECT_TRUE(turn.Granted());
        turn.End(true);
    }
    void FreeTheWire() { writer.Owed().Clear(); }

    // What reached the dongle from `from` on: "word XX" (its low byte) or "command".
    std::vector<std::string> Written(std::size_t from) const
    {
        std::vector<std::string> out;
        const auto log = dongle->OutLog();
        for (std::size_t i = from; i < log.size(); ++i) {
            if (log[i].kind == SimOutRecord::Kind::Word)
                out.push_back(QStringLiteral("word %1").arg(log[i].mosi.at(0), 2, 16, QLatin1Char('0')).toStdString());
            else if (log[i].kind == SimOutRecord::Kind::Command)
                out.push_back("command");
        }
        return out;
    }

    std::vector<Routed> RoutedReplies() const
    {
        std::lock_guard lock(m_routedLock);
        return m_routed;
    }

private:
    std::shared_ptr<SimBackend> m_backend = std::make_shared<SimBackend>();
    RecordingNotifier m_notices;
    ScopedNotifier m_scopedNotices{&m_notices};
    const char m_busy = 0;
    mutable std::mutex m_routedLock;
    std::vector<Routed> m_routed;

public:
    MessageRecorder frame;
    CDongleWriter writer; // before the reader, which reads its marks until it stops
    CDongleReader reader;
    std::shared_ptr<SimDongle> dongle;
};
} // namespace

// A write the dongle holds back ends with its worker's stop, and any write with the writer's
// close: neither waits out the write's bound (a stop or an exit would otherwise wait seconds on
// a stalled dongle).
TEST(WriterRules, AWriteInFlightEndsWithItsWorkersStopAndWithTheClose)
{
    struct Case
    {
        const char* what;
        bool byStop; // else by the close
    };
    const Case cases[] = {
        {"a worker's write, the worker stopped", true},
        {"a write of a thread that is no worker, the writer closed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench bench;
        ASSERT_TRUE(bench.Connect());
        bench.writer.SetWriteWait(10, 300); // a bound of 3 s: what a failure costs
        bench.dongle->HoldNextWrite();
        std::atomic<bool> stop{false}, sent{true};
        std::atomic<USBIO_STATUS> status{UsbStatus::Success};
        std::thread sender([&] {
            std::optional<WireWait::Worker> worker;
            if (c.byStop)
                worker.emplace([&stop] { return stop.load(); });
            sent = bench.writer.SendWord(bitsOf(0xAA, 16));
            status = bench.writer.LastStatus();
        });
        // Not an ASSERT: the sender is joined whatever happens (its write ends by its bound).
        EXPECT_TRUE(WaitUntil([&] { return bench.dongle->HeldWrites() == 1; }));
        if (c.byStop)
            stop = true;
        else
            bench.writer.CloseWriter();
        sender.join();
        EXPECT_FALSE(sent);
        EXPECT_EQ(status.load(), UsbStatus::Cancelled) << "the write waited out its bound";
        EXPECT_EQ(bench.dongle->HeldWrites(), 0) << "the transfer was cancelled and collected";
    }
}

// A reply cannot answer a word written after it arrived: each reply is marked with the newest
// word whose write had started by then. Sent one at a time, each word's reply carries its own.
TEST(WriterRules, EachReplyIsMarkedWithTheNewestWordWrittenBeforeIt)
{
    Bench bench;
    ASSERT_TRUE(bench.Connect());
    std::size_t sent = 0;
    for (std::uint64_t word : {0x1111u, 0x2222u, 0x3333u}) {
        ASSERT_TRUE(bench.writer.SendWord(bitsOf(word, 16)));
        ++sent;
        // The router notes a reply just after it took the word off the words owed.
        ASSERT_TRUE(WaitUntil([&] { return bench.writer.Owed().Size() == 0 && bench.RoutedReplies().size() == sent; }));
    }
    const auto replies = bench.RoutedReplies();
    ASSERT_EQ(replies.size(), 3u);
    for (const Bench::Routed& r : replies) {
        EXPECT_NE(r.number, 0u);
        EXPECT_EQ(r.mark, r.number);
    }
}

// A fetch goes right behind its read, nobody's word between them, whether its read still waits in
// the transport when the fetch is sent or is being written already.
TEST(WriterRules, AFetchGoesRightBehindItsReadWhereverTheReadIs)
{
    struct Case
    {
        const char* what;
        bool readBeingWritten;
    };
    const Case cases[] = {
        {"the read waits in the transport", false},
        {"the read is being written", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> writing{false}, fetchSent{false}; // outlive the dongle's hook
        Bench bench;
        ASSERT_TRUE(bench.Connect());
        FrameSender view;
        bench.BusyTheWire();
        const std::size_t before = bench.dongle->OutLog().size();
        EXPECT_TRUE(bench.writer.SendWord(bitsOf(0x2222, 16), Claimed(view, 1, {.holdForNext = true})));
        EXPECT_TRUE(bench.writer.SendWord(bitsOf(0x3333, 16)));
        const auto sendFetch = [&] {
            EXPECT_TRUE(bench.writer.SendWord(bitsOf(0x2323, 16), Claimed(view, 2, {.joins = 1})));
        };
        if (!c.readBeingWritten) {
            sendFetch();
            bench.FreeTheWire();
        } else {
            // The read's write is held on the writer's thread until its fetch has been sent.
            bench.dongle->SetSubmitHook([&](const UsbBulkTransfer& t) {
                if (t.endpoint != 0x02 || writing.exchange(true))
                    return;
                for (int i = 0; i < 5000 && !fetchSent; ++i)
                    std::this_thread::sleep_for(1ms);
            });
            bench.FreeTheWire();
            EXPECT_TRUE(WaitUntil([&] { return writing.load(); }));
            sendFetch();
            fetchSent = true;
        }
        ASSERT_TRUE(WaitUntil([&] { return bench.writer.QueuedWords() == 0; }));
        EXPECT_EQ(bench.Written(before), (std::vector<std::string>{"word 22", "word 23", "word 33"}));
    }
}

// A word of an in-order run (a download) goes after everything the interface thread queued
// before it, packets owed no reply included. The queued word's write fails, and the writer's
// thread is held where it tells of that: the packet behind it waits meanwhile, so a run that
// went ahead would be written first.
TEST(WriterRules, AnInOrderRunGoesAfterWhatTheInterfaceThreadQueuedBefore)
{
    Bench bench;
    ASSERT_TRUE(bench.Connect());
    bench.BusyTheWire();
    const std::size_t before = bench.dongle->OutLog().size();
    EXPECT_TRUE(bench.writer.SendWord(bitsOf(0x2222, 16)));
    EXPECT_TRUE(bench.writer.SendCommand(1, 0));
    ASSERT_EQ(bench.writer.QueuedWords(), 2u);
    bench.dongle->StallNextWrite(); // the queued word's
    std::atomic<int> looks{0}; // how often the run looked at the wire while it waited
    bench.writer.SetInterfaceWait([&] {
        if (looks++ == 0)
            bench.FreeTheWire();
    });
    bench.writer.SetQueuedWordLost([&](const WireLedger::Claim&, bool) {
        // Until the run's word is written, or the run has looked a few more times without it.
        const int from = looks;
        for (int i = 0; i < 5000 && looks < from + 5 && bench.Written(before).empty(); ++i)
            std::this_thread::sleep_for(1ms);
    });
    {
        WireWait::InOrder run;
        EXPECT_TRUE(bench.writer.SendWord(bitsOf(0x4444, 16)));
    }
    ASSERT_TRUE(WaitUntil([&] { return bench.writer.QueuedWords() == 0; }));
    EXPECT_EQ(bench.Written(before), (std::vector<std::string>{"command", "word 44"}));
}
