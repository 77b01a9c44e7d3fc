// Every reply shows where its own word was sent from, as a bench engineer meets it: a Dorrin
// sequence (and a Lunmark one beside it) loops in the background while the user reads RAM A and
// RAM B, glancing at a Lunmark view or at Single Command in between, on the real program with
// the simulated dongle and chip, also with replies lost, cut short or late. Each read sets a
// fresh value in the chip first, so a read that shows anything but its own value (or, when its
// reply was lost, the value it showed before) shows another frame's value; the sequences' rows
// may show only their own steps' replies.

#include "CFormView.h"
#include "DorrinChip.h"
#include "HostHarness.h"
#include "RecordingNotifier.h"
#include "SimDongle.h"
#include "SimFaults.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "WireLedger.h"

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

constexpr int kRamA = 0x01, kRamB = 0x02, kTimers = 0x05, kRegulator = 0x0A;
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
    bool human = false; // a read every few hundred milliseconds
    int reads = 120;
};

// What the program waits for a reply before it gives its frame up, and then for the wire to
// drain, for the frames of both sequences ahead of a read and for its own: a read is settled by
// then. Only the bound of the wait: it ends as soon as the read is settled.
constexpr int kSettledMs = 3 * (1000 + 500) + 500;

// Until `shown` holds, or until every frame awaited when the read was clicked (its own among
// them) has been answered, found lost or given up: nothing can be painted as the read's answer
// after that.
void waitUntilSettled(const std::function<bool()>& shown)
{
    const WireLedger::Key awaited = WireLedger::Instance().LastKey();
    waitUntil([&] { return shown() || WireLedger::Instance().OverUpTo(awaited); }, kSettledMs);
}

// A sequence running in the background, and what each of its rows may show.
struct Background
{
    QString device;
    QByteArray steps;
    std::map<int, QString> rows;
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

    // Loads the steps into the device's sequence view from a file, checks Loop and runs them.
    void StartSequence(RecordingNotifier& notifier, const Background& background)
    {
        const QString path = TestEnvironment::dataHome() + QStringLiteral("/%1.txt").arg(background.device);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(background.steps);
        file.close();
        CFormView* sequence = m_host.Open(background.device, QStringLiteral("Sequencial Commands"));
        ASSERT_NE(sequence, nullptr);
        notifier.queueFileName(path);
        clickChild(sequence, QStringLiteral("sequence.load"));
        clickChild(sequence, QStringLiteral("sequence.loop"));
        clickChild(sequence, QStringLiteral("sequence.run"));
        ASSERT_FALSE(sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.run"))->isEnabled());
        m_sequences.emplace_back(sequence, background.rows);
    }

    void StopSequences()
    {
        for (const auto& entry : m_sequences) {
            CFormView* sequence = m_host.Open(DeviceOf(entry.first), QStringLiteral("Sequencial Commands"));
            clickChild(sequence, QStringLiteral("sequence.loop"));
            auto* run = sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.run"));
            ASSERT_TRUE(waitUntil([&] { return run->isEnabled(); }, 20000));
        }
    }

    // Each row of each sequence may show nothing or its own step's reply.
    void CheckSequenceRows(Tally& tally) const
    {
        for (const auto& [view, own] : m_sequences) {
            QTableWidget* table = view->findChild<QTableWidget*>(QStringLiteral("sequence.table"));
            for (int r = 0; table && r < table->rowCount(); ++r) {
                const QString shown = table->item(r, 3) ? table->item(r, 3)->text() : QString();
                const auto it = own.find(r);
                if (!shown.isEmpty() && shown != QLatin1String("no response") && (it == own.end() || shown != it->second))
                    tally.wrongRows << QStringLiteral("%1 row %2 showed %3").arg(DeviceOf(view)).arg(r).arg(shown);
            }
        }
    }

    Tally Read(const Pace& pace)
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
                QTest::qWait(50 + int(random() % 150));
            clickChild(view, QStringLiteral("RAM.Read"));
            waitUntilSettled([&] { return rowCells(view, QStringLiteral("READ"), 24) == value; });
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
            CheckSequenceRows(tally);
        }
        return tally;
    }

    // Both Reads of the Regulator view, clicked `apartMs` apart: each row shows its own
    // register's value, or what it showed before when its reply was lost.
    Tally ReadBothRows(int pairs, int apartMs)
    {
        Tally tally;
        std::mt19937 random(0xB07);
        CFormView* view = m_host.Open(QStringLiteral("Dorrin"), QStringLiteral("Regulator"));
        if (!view) {
            ADD_FAILURE() << "no Regulator view";
            return tally;
        }
        std::uint32_t regBefore = rowCells(view, QStringLiteral("REG"), 8);
        std::uint32_t flagsBefore = rowCells(view, QStringLiteral("FLAGS"), 24);
        for (int i = 0; i < pairs; ++i) {
            // Only bits the rows have cells for; the register's fit in 8 bits, the flags' never do.
            const std::uint32_t reg = 0x80u | (random() & 0x59u);
            const std::uint32_t flags = 0x80000u | (random() & 0x7FF00u);
            m_chip->SetRegister(kRegulator, reg);
            m_chip->SetFlags(kRegulator, 0, flags);
            clickChild(view, QStringLiteral("REG.Read"));
            QTest::qWait(apartMs);
            clickChild(view, QStringLiteral("FLAGS.Read"));
            waitUntilSettled([&] {
                return rowCells(view, QStringLiteral("REG"), 8) == reg && rowCells(view, QStringLiteral("FLAGS"), 24) == flags;
            });
            const auto tallyRow = [&](const char* row, std::uint32_t shown, std::uint32_t value, std::uint32_t& before) {
                if (shown == value)
                    ++tally.right;
                else if (shown == before)
                    ++tally.lost;
                else {
                    ++tally.wrong;
                    tally.details << QStringLiteral("pair %1: %2 showed %3, not %4").arg(i).arg(QLatin1String(row))
                                         .arg(shown, 6, 16).arg(value, 6, 16);
                }
                before = shown;
            };
            tallyRow("REG", rowCells(view, QStringLiteral("REG"), 8), reg, regBefore);
            tallyRow("FLAGS", rowCells(view, QStringLiteral("FLAGS"), 24), flags, flagsBefore);
        }
        return tally;
    }

private:
    static QString DeviceOf(const QObject* view)
    {
        return QString::fromLatin1(view->metaObject()->className()).contains(QLatin1String("Lunmark"))
                   ? QStringLiteral("Lunmark")
                   : QStringLiteral("Dorrin");
    }

    std::shared_ptr<DorrinChip> m_chip;
    HostHarness m_host;
    std::vector<std::pair<CFormView*, std::map<int, QString>>> m_sequences;
    bool m_ok = false;
};

// A few register writes, a read of a register nobody else changes, and a short Wait: the
// sequence's frames go out among the user's reads as fast as the chip answers.
const Background kBusySequence{
    QStringLiteral("Dorrin"),
    "AMUX Reg Write,46000011\r\nAMUX Reg Write,46000022\r\nTimers Reg Read,05000000\r\nWait,3\r\n",
    {{0, "00000011"}, {1, "00000022"}, {2, "000C0FFE"}}};
// A Lunmark-family sequence beside it: two register writes (the chip behind the pins answers
// each with the value written) and a short Wait.
const Background kLunmarkSequence{QStringLiteral("Lunmark"),
                                  "Config Write,46000033\r\nConfig Write,46000044\r\nWait,3\r\n",
                                  {{0, "00000033"}, {1, "00000044"}}};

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
    const Tally tally = session.Read(Pace{false, 120});
    session.StopSequences();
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
    const Tally tally = session.Read(Pace{false, 80});
    session.StopSequences();
    session.Host().Dongle().SetSubmitHook(nullptr);
    EXPECT_EQ(tally.wrong, 0) << tally.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(tally.lost, 0);
    EXPECT_TRUE(tally.wrongRows.isEmpty()) << tally.wrongRows.join(QStringLiteral("; ")).toStdString();
}

// Two sequences loop while the user reads, with replies lost, cut short, late (a little, or past
// the bound) or all slow: whatever is lost, nothing shows another frame's value. Loss is asserted
// only where the faults make it certain. A reply late past its bound comes 1.1 s after its word:
// 0.4 s inside the 1.5 s after which no reply can be told from the next word's, a margin that a
// thread held up on a busy machine does not use up.
TEST(DorrinReplyAttribution, TwoSequencesAndReadsWithFaultsShowOnlyTheirOwnReplies)
{
    struct Case
    {
        const char* faults;
        int reads;
        bool allLost; // every reply comes after its bound
    };
    const Case cases[] = {
        {"drop:7", 14, false},      {"short:6", 14, false},    {"late:5:20", 14, false},
        {"late:9:1100", 10, false}, {"latency:15", 14, false}, {"drop:11,late:4:300", 14, false},
        {"late:1:1100", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        TestEnvironment::reset();
        RecordingNotifier notifier;
        ScopedNotifier scoped(&notifier);
        SimFaults faults;
        QString problem;
        ASSERT_TRUE(SimFaults::Parse(QString::fromLatin1(c.faults), &faults, &problem)) << problem.toStdString();
        ReplyAttribution session{faults};
        ASSERT_TRUE(session.Started());
        session.StartSequence(notifier, kLunmarkSequence);
        session.StartSequence(notifier, kBusySequence);
        const Tally tally = session.Read(Pace{true, c.reads});
        session.StopSequences();
        EXPECT_EQ(tally.wrong, 0) << tally.details.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(tally.wrongRows.isEmpty()) << tally.wrongRows.join(QStringLiteral("; ")).toStdString();
        if (c.allLost) {
            EXPECT_EQ(tally.right, 0);
            EXPECT_EQ(tally.lost, c.reads);
        } else {
            EXPECT_GT(tally.right, 0);
        }
    }
}

// Two Reads of one view clicked quickly: each is a frame of its own, so the second waits until
// the first is answered (or given up and drained), and a lost reply takes no other row's value.
TEST(DorrinReplyAttribution, TwoReadsOfOneViewClickedQuicklyShowTheirOwnRegisters)
{
    TestEnvironment::reset();
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    SimFaults faults;
    QString problem;
    ASSERT_TRUE(SimFaults::Parse(QStringLiteral("drop:3"), &faults, &problem)) << problem.toStdString();
    ReplyAttribution session{faults};
    ASSERT_TRUE(session.Started());
    const Tally tally = session.ReadBothRows(12, 30);
    EXPECT_EQ(tally.wrong, 0) << tally.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(tally.right, 0);
    EXPECT_GT(tally.lost, 0) << "every third reply is lost";
}
