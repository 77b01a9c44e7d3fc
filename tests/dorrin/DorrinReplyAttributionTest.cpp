// Every reply shows where its own word was sent from, as a bench engineer meets it: a Dorrin
// sequence loops in the background while the user reads RAM A and RAM B, glancing at a Lunmark
// view or at Single Command in between, on the real program with the simulated dongle and chip.
// Each read sets a fresh value in the chip first, so a read that shows anything but its own
// value (or, when its reply was lost, the value it showed before) shows another frame's value;
// the sequence's rows may show only their own steps' replies.

#include "CFormView.h"
#include "DorrinChip.h"
#include "HostHarness.h"
#include "RecordingNotifier.h"
#include "SimDongle.h"
#include "SimFaults.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QFile>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <sched.h>

#include <map>
#include <random>
#include <thread>

namespace {

constexpr int kRamA = 0x01, kRamB = 0x02, kTimers = 0x05;
constexpr std::uint32_t kTimersValue = 0x0C0FFE;

struct Tally
{
    int right = 0;
    int lost = 0;  // the read's reply did not come: the row shows what it showed before
    int wrong = 0; // the row shows a value that was not this read's
    QStringList wrongRows; // sequence rows that showed another step's or a read's reply
    QStringList details;
};

// How the user goes about it.
struct Pace
{
    bool human = false; // every word on the wire tens of milliseconds from the next
    int reads = 120;
};

class ReplyAttribution
{
public:
    explicit ReplyAttribution(const SimFaults& faults)
        : m_chip(std::make_shared<DorrinChip>()),
          m_host({QStringLiteral("ZelkorDorrin"), QStringLiteral("ZelkorLunmark")}, m_chip)
    {
        m_ok = m_host.Start();
        if (m_ok)
            m_host.Dongle().SetFaults(faults);
        m_chip->SetRegister(kTimers, kTimersValue);
    }
    bool Started() const { return m_ok; }
    HostHarness& Host() { return m_host; }

    // Loads `steps` into the sequence view from a file, checks Loop and runs them.
    void StartSequence(RecordingNotifier& notifier, const QByteArray& steps)
    {
        const QString path = TestEnvironment::dataHome() + QStringLiteral("/background.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(steps);
        file.close();
        m_sequence = m_host.Open(QStringLiteral("Dorrin"), QStringLiteral("Sequencial Commands"));
        ASSERT_NE(m_sequence, nullptr);
        notifier.queueFileName(path);
        clickChild(m_sequence, QStringLiteral("sequence.load"));
        clickChild(m_sequence, QStringLiteral("sequence.loop"));
        clickChild(m_sequence, QStringLiteral("sequence.run"));
        ASSERT_FALSE(m_sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.run"))->isEnabled());
    }

    void StopSequence()
    {
        CFormView* sequence = m_host.Open(QStringLiteral("Dorrin"), QStringLiteral("Sequencial Commands"));
        clickChild(sequence, QStringLiteral("sequence.loop"));
        auto* run = sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.run"));
        ASSERT_TRUE(waitUntil([&] { return run->isEnabled(); }, 20000));
    }

    // Each row of the sequence may show nothing or its own step's reply.
    void CheckSequenceRows(const std::map<int, QString>& own, Tally& tally) const
    {
        QTableWidget* table = m_sequence->findChild<QTableWidget*>(QStringLiteral("sequence.table"));
        for (int r = 0; table && r < table->rowCount(); ++r) {
            const QString shown = table->item(r, 3) ? table->item(r, 3)->text() : QString();
            const auto it = own.find(r);
            if (!shown.isEmpty() && (it == own.end() || shown != it->second))
                tally.wrongRows << QStringLiteral("row %1 showed %2").arg(r).arg(shown);
        }
    }

    Tally Read(const Pace& pace, const std::map<int, QString>& ownRows)
    {
        Tally tally;
        std::mt19937 random(0x5EED);
        std::uint32_t shownBefore[2] = {0, 0};
        for (int i = 0; i < pace.reads; ++i) {
            // Now and then a glance at another device's view, or at the generic one.
            if (i % 5 == 2) {
                const bool lunmark = i % 10 == 2;
                CFormView* other = lunmark ? m_host.Open(QStringLiteral("Lunmark"), QStringLiteral("Configuration"))
                                           : m_host.Open(QStringLiteral("Generic"), QStringLiteral("Single Command"));
                if (other && lunmark)
                    clickChild(other, QStringLiteral("CONFIG.Read"));
                QTest::qWait(pace.human ? 60 : 5);
            }
            const int which = i % 2;
            CFormView* view = m_host.Open(QStringLiteral("Dorrin"), which ? QStringLiteral("RAM B") : QStringLiteral("RAM A"));
            if (!view) {
                ADD_FAILURE() << "no RAM view";
                return tally;
            }
            // A value no other frame carries: bit 23 set, never a sequence step's.
            const std::uint32_t value = 0x800000u | (random() & 0x7FFFFFu);
            m_chip->SetRegister(which ? kRamB : kRamA, value);
            if (pace.human)
                WaitForAPause();
            clickChild(view, QStringLiteral("RAM.Read"));
            waitUntil([&] { return rowCells(view, QStringLiteral("READ"), 24) == value; }, pace.human ? 400 : 250);
            const std::uint32_t shown = rowCells(view, QStringLiteral("READ"), 24);
            if (shown == value) {
                ++tally.right;
            } else if (shown == shownBefore[which]) {
                ++tally.lost;
            } else {
                ++tally.wrong;
                tally.details << QStringLiteral("read %1 showed %2, not %3").arg(i).arg(shown, 6, 16).arg(value, 6, 16);
            }
            shownBefore[which] = shown;
            CheckSequenceRows(ownRows, tally);
        }
        return tally;
    }

private:
    // The user clicks only once the wire has been quiet for a while: just after one of the
    // sequence's words, long before its next.
    void WaitForAPause()
    {
        const std::size_t before = m_host.Dongle().OutCount();
        waitUntil([&] { return m_host.Dongle().OutCount() > before; }, 3000);
        QTest::qWait(35);
    }

    std::shared_ptr<DorrinChip> m_chip;
    HostHarness m_host;
    CFormView* m_sequence = nullptr;
    bool m_ok = false;
};

// A few register writes, a read of a register nobody else changes, and a short Wait: the
// sequence's frames go out among the user's reads as fast as the chip answers.
const QByteArray kBusySequence = "AMUX Reg Write,46000011\r\nAMUX Reg Write,46000022\r\nTimers Reg Read,05000000\r\nWait,3\r\n";
const std::map<int, QString> kBusyRows = {{0, "00000011"}, {1, "00000022"}, {2, "000C0FFE"}};
// The same at a human pace: a Wait after every frame.
const QByteArray kPacedSequence = "AMUX Reg Write,46000011\r\nWait,150\r\nTimers Reg Read,05000000\r\nWait,150\r\n";
const std::map<int, QString> kPacedRows = {{0, "00000011"}, {2, "000C0FFE"}};

// Runs on one CPU for its life: the threads of the program made meanwhile share it.
class OneCpu
{
public:
    OneCpu()
    {
        m_saved = sched_getaffinity(0, sizeof m_before, &m_before) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &m_before)) {
                CPU_SET(c, &one);
                break;
            }
        }
        m_pinned = m_saved && sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCpu()
    {
        if (m_saved)
            sched_setaffinity(0, sizeof m_before, &m_before);
    }
    bool Pinned() const { return m_pinned; }

private:
    cpu_set_t m_before{};
    bool m_saved = false;
    bool m_pinned = false;
};

} // namespace

TEST(DorrinReplyAttribution, ReadsAmongABackgroundSequenceShowOnlyTheirOwnValues)
{
    TestEnvironment::reset();
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    ReplyAttribution session{SimFaults{}};
    ASSERT_TRUE(session.Started());
    session.StartSequence(notifier, kBusySequence);
    const Tally tally = session.Read(Pace{false, 120}, kBusyRows);
    session.StopSequence();
    EXPECT_EQ(tally.wrong, 0) << tally.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(tally.lost, 0) << "no reply is lost without a fault";
    EXPECT_TRUE(tally.wrongRows.isEmpty()) << tally.wrongRows.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(tally.right, 120);
}

// The same with every thread of the program on one CPU, and the sending thread held up between
// numbering a word and writing it, so that senders overtake each other as often as they can.
TEST(DorrinReplyAttribution, OnOneCpuWithSendersHeldUpBetweenNumberAndWrite)
{
    TestEnvironment::reset();
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    OneCpu oneCpu;
    EXPECT_TRUE(oneCpu.Pinned());
    ReplyAttribution session{SimFaults{}};
    ASSERT_TRUE(session.Started());
    std::atomic<unsigned> held{0};
    session.Host().Dongle().SetSubmitHook([&held](const UsbBulkTransfer& transfer) {
        if (transfer.endpoint == 0x02 && held++ % 2 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(300));
    });
    session.StartSequence(notifier, kBusySequence);
    const Tally tally = session.Read(Pace{false, 80}, kBusyRows);
    session.StopSequence();
    session.Host().Dongle().SetSubmitHook(nullptr);
    EXPECT_EQ(tally.wrong, 0) << tally.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(tally.lost, 0);
    EXPECT_TRUE(tally.wrongRows.isEmpty()) << tally.wrongRows.join(QStringLiteral("; ")).toStdString();
}

// Replies lost by the dongle, or cut short: at a human pace each costs its own frame only.
TEST(DorrinReplyAttribution, ALostOrShortReplyCostsOnlyItsOwnFrame)
{
    struct Case
    {
        const char* faults;
    };
    for (const Case c : {Case{"drop:5"}, Case{"short:4"}}) {
        SCOPED_TRACE(c.faults);
        TestEnvironment::reset();
        RecordingNotifier notifier;
        ScopedNotifier scoped(&notifier);
        SimFaults faults;
        QString problem;
        ASSERT_TRUE(SimFaults::Parse(QString::fromLatin1(c.faults), &faults, &problem));
        ReplyAttribution session{faults};
        ASSERT_TRUE(session.Started());
        session.StartSequence(notifier, kPacedSequence);
        const Tally tally = session.Read(Pace{true, 40}, kPacedRows);
        session.StopSequence();
        EXPECT_EQ(tally.wrong, 0) << tally.details.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(tally.wrongRows.isEmpty()) << tally.wrongRows.join(QStringLiteral("; ")).toStdString();
        // Some reads lose their replies (how many depends on where the faults fall among the
        // sequence's frames), and the rest still show their own values.
        EXPECT_GT(tally.lost, 0);
        EXPECT_GT(tally.right, 0);
    }
}
