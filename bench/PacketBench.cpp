// The packet path on the simulated dongle with zero latency: what the host itself adds per
// word. Items per second = words per second; the time per iteration = time per word.
#include "CDongleReader.h"
#include "CDongleWriter.h"
#include "DonglePackets.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"
#include "WindowMessage.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

BitVector Word(std::size_t bits)
{
    BitVector v(bits, 0);
    for (std::size_t i = 0; i < bits; i += 3)
        v[i] = 1;
    return v;
}

// Counts the replies handed to the main window.
class Frame : public QObject, public CMessageTarget
{
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_SPI_DATA)
            ++replies;
        return 0;
    }
    bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QObject::event(e); }
    std::atomic<long> replies{0};
};

struct Connection
{
    Connection()
    {
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
        dongle = backend->Attach(SimProfile::Larkspur547());
        reader.SetMainWindow(&frame);
        // Each reply takes its word off the words owed, as in the program: a burst that is never
        // answered waits out its bound once it has as many words owed as it may.
        reader.SetReplyRouter([this](const std::uint8_t*, int, std::uint64_t mark) {
            return writer.Owed().Route(
                [](std::optional<std::uint32_t> owed) { return owed ? OwedWords::Reply::Word : OwedWords::Reply::Echo; },
                0, mark);
        });
        reader.FindDongle(true);
        reader.StartReader();
        writer.FindDongle(true, reader.DeviceId());
        writer.OpenWriter();
        writer.SetFirmwareMajor(5);
    }
    ~Connection()
    {
        reader.StopReader();
        writer.CloseWriter();
        UsbBackend::Install(nullptr);
    }
    std::shared_ptr<SimBackend> backend;
    std::shared_ptr<SimDongle> dongle;
    Frame frame;
    CDongleReader reader;
    CDongleWriter writer;
};

void BuildOnly(benchmark::State& state)
{
    const auto bits = Word(std::size_t(state.range(0)));
    SpiSettings settings;
    settings.wordLength = std::uint32_t(state.range(0));
    const PacketInputs in = PacketInputs::Make(settings, 0, 0x5A, 0, 0, 0, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(DonglePackets::BuildWordPacket16(in, bits));
    state.SetItemsProcessed(state.iterations());
}

void BuildAndWrite(benchmark::State& state)
{
    Connection c;
    c.reader.StopReader(); // writes only: the dongle's reply queue holds the writes back when full
    c.dongle->DropNextReplies(1 << 30);
    const auto bits = Word(std::size_t(state.range(0)));
    c.writer.SetWordLength(std::uint32_t(state.range(0)));
    long words = 0;
    for (auto _ : state) {
        if (!c.writer.SendWord(bits))
            state.SkipWithError("write failed");
        // Nothing answers here: the words owed are forgotten before their bound would hold the
        // wire, as the reader does with replies that come.
        if (++words % long(OwedWords::kMaxOwed / 2) == 0)
            c.writer.Owed().Clear();
    }
    state.SetItemsProcessed(state.iterations());
}

void WriteReplyHandOff(benchmark::State& state)
{
    Connection c;
    const auto bits = Word(std::size_t(state.range(0)));
    c.writer.SetWordLength(std::uint32_t(state.range(0)));
    long expected = c.frame.replies;
    for (auto _ : state) {
        if (!c.writer.SendWord(bits)) {
            state.SkipWithError("write failed");
            break;
        }
        ++expected;
        // The reply has reached the main window when its posted copy is delivered.
        while (c.frame.replies < expected)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    state.SetItemsProcessed(state.iterations());
}

// The floor of any hand-off to another thread on this machine: one wake of a waiting thread
// and one back (two wakes per iteration); the reply hand-off needs one.
void ThreadWakeFloor(benchmark::State& state)
{
    std::mutex lock;
    std::condition_variable cv;
    long turn = 0;
    bool stop = false;
    std::thread echo([&] {
        std::unique_lock l(lock);
        for (;;) {
            cv.wait(l, [&] { return stop || turn % 2 == 1; });
            if (stop)
                return;
            ++turn;
            cv.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock l(lock);
        ++turn;
        cv.notify_all();
        cv.wait(l, [&] { return turn % 2 == 0; });
    }
    {
        std::lock_guard l(lock);
        stop = true;
    }
    cv.notify_all();
    echo.join();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ThreadWakeFloor);
BENCHMARK(BuildOnly)->Arg(16)->Arg(32)->Arg(144);
BENCHMARK(BuildAndWrite)->Arg(32)->Arg(144);
BENCHMARK(WriteReplyHandOff)->Arg(32)->Arg(144);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
