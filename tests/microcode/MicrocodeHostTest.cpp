// The three plug-ins as the program loads them: copied into a Plugins folder, found by the real
// host, their views opened from the device tree and talking to the simulated chip.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "CFileView.h"
#include "CViewTree.h"
#include "CWrapBitCell.h"
#include "HostHarness.h"
#include "LayoutChecks.h"
#include "MicrocodeChip.h"
#include "PallixBesideEchoChip.h"
#include "RecordingNotifier.h"
#include "ShutdownSignals.h"
#include "SpiConfigFile.h"
#include "SimFaults.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "WireWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>

namespace {
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

QWidget* child(QWidget* view, int id)
{
    return view->findChild<QWidget*>(QString::number(id));
}

void click(QWidget* view, int id)
{
    QWidget* w = child(view, id);
    ASSERT_NE(w, nullptr) << id;
    userClick(w);
}

std::uint16_t cells(QWidget* view, int firstCell)
{
    std::uint16_t value = 0;
    for (int bit = 0; bit < 16; ++bit) {
        auto* cell = qobject_cast<CColorStatic*>(child(view, firstCell + bit));
        if (cell && cell->IsSet())
            value |= std::uint16_t(1u << bit);
    }
    return value;
}

QStringList listLines(QWidget* view, int id)
{
    QStringList lines;
    auto* list = view->findChild<QListWidget*>(QString::number(id));
    for (int i = 0; list && i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

std::vector<std::uint16_t> someWords(int count, std::uint32_t seed)
{
    std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
    for (auto& v : w) {
        seed = seed * 1103515245u + 12345u;
        v = std::uint16_t(seed >> 13);
    }
    return w;
}

// An image file: one word a line in binary digits.
QString writeImage(const QString& path, const std::vector<std::uint16_t>& words)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (std::uint16_t w : words)
        file.write(QByteArray::number(w, 2).rightJustified(16, '0') + "\r\n");
    return path;
}

QStringList listed(const std::vector<std::uint16_t>& words, std::size_t from, std::size_t count)
{
    QStringList lines;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned w = words[from + i];
        lines << QString::asprintf("%02d - ", int(i)) + QString::number(w, 2).rightJustified(16, QLatin1Char('0')) +
                     QString::asprintf(" 0x%04X", w);
    }
    return lines;
}

// The microcode chip with one reply spoiled on request.
class SpoilingChip : public SimChipModel
{
public:
    explicit SpoilingChip(MicrocodeChip::Variant variant) : chip(std::make_shared<MicrocodeChip>(variant)) {}
    std::vector<std::uint8_t> Exchange(const SimSpiFrame& frame) override
    {
        std::vector<std::uint8_t> reply = chip->Exchange(frame);
        if (m_left.load() > 0 && m_left.fetch_sub(1) == 1 && !reply.empty())
            reply.back() ^= 0x01;
        return reply;
    }
    // The reply to the n-th frame from now (1 = the next) has its lowest bit flipped.
    void SpoilFrame(int n) { m_left.store(n); }

    std::shared_ptr<MicrocodeChip> chip;

private:
    std::atomic<int> m_left{0};
};

void setCells(QWidget* view, int firstCell, std::uint16_t value)
{
    for (int bit = 0; bit < 16; ++bit) {
        auto* cell = qobject_cast<CColorStatic*>(child(view, firstCell + bit));
        ASSERT_NE(cell, nullptr);
        if (cell->IsSet() != (((value >> bit) & 1) != 0))
            QTest::mouseClick(cell, Qt::LeftButton);
    }
}
} // namespace

TEST(MicrocodeHostTest, ThePluginsLoadEveryTableViewOpensAndRegistersRoundTrip)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
    HostHarness host({QStringLiteral("ZelkorPallix"), QStringLiteral("ZelkorQuarrow"), QStringLiteral("ZelkorIstrel")},
                     chip);
    ASSERT_TRUE(host.Start());
    const QStringList common = {"Channel Config", "Main Config", "IO Config", "Diagnosis Config", "Micro Code"};
    EXPECT_EQ(host.Groups(QStringLiteral("Pallix")), common + QStringList{QStringLiteral("Data RAM")});
    EXPECT_EQ(host.Groups(QStringLiteral("Quarrow")), common + QStringList{QStringLiteral("Data Ram")});
    EXPECT_EQ(host.Groups(QStringLiteral("Istrel")), common + QStringList{QStringLiteral("Data Ram")});

    struct Row
    {
        const char* device;
        const char* group;
        const char* className;
        int combo, firstCell, count;
    } rows[] = {
        {"Pallix", "Channel Config", "CPallixChanConfig", 1017, 1001, 20},
        {"Pallix", "Main Config", "CPallixMainConfig", 1017, 1023, 26},
        {"Pallix", "IO Config", "CPallixIoConfig", 1017, 1023, 73},
        {"Pallix", "Diagnosis Config", "CPallixDiagConfig", 1017, 1023, 64},
        {"Quarrow", "Channel Config", "CQuarrowChanConfig", 1018, 1001, 19},
        {"Quarrow", "Main Config", "CQuarrowMainConfig", 1018, 1023, 24},
        {"Quarrow", "IO Config", "CQuarrowIoConfig", 1018, 1023, 49},
        {"Quarrow", "Diagnosis Config", "CQuarrowDiagConfig", 1018, 1023, 44},
        {"Istrel", "Channel Config", "CIstrelChanConfig", 1018, 1001, 19},
        {"Istrel", "Main Config", "CIstrelMainConfig", 1018, 1023, 24},
        {"Istrel", "IO Config", "CIstrelIoConfig", 1018, 1023, 44},
        {"Istrel", "Diagnosis Config", "CIstrelDiagConfig", 1018, 1023, 44},
    };
    std::uint16_t value = 0x1357;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.device) + " " + r.group);
        CFormView* view = host.Open(QLatin1String(r.device), QLatin1String(r.group));
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->metaObject()->className(), r.className);
        auto* combo = qobject_cast<QComboBox*>(child(view, r.combo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), r.count);

        // Write then Read of the last register: the chip holds the cells, and a Read brings
        // back what it holds.
        const int last = combo->count() - 1;
        combo->setCurrentIndex(last);
        Q_EMIT combo->activated(last);
        // Each plug-in has its own copy of the base view: it is reached through its properties.
        const int address = view->property("registerAddress").toInt();
        value = std::uint16_t(value * 5 + 0x0101);
        setCells(view, r.firstCell, value);
        click(view, 1022);
        ASSERT_TRUE(waitUntil([&] { return chip->Register(address) == value; }));
        ASSERT_TRUE(waitUntil([&] { return view->property("outstandingReplies").toInt() == 0; }));
        EXPECT_FALSE(view->property("spiError").toBool());
        click(view, r.combo == 1017 ? 1074 : 1082);
        EXPECT_EQ(cells(view, r.firstCell), 0);
        click(view, 1021);
        ASSERT_TRUE(waitUntil([&] { return cells(view, r.firstCell) == value; }));
        EXPECT_EQ(qobject_cast<QLabel*>(child(view, 1094))->text(), QString::asprintf("0x%04X", unsigned(value)));
    }

    // Mixed 16- and 32-bit frames, each reply taken with its own frame's length: a burst into
    // the selection register between two single-register frames.
    CFormView* ram = host.Open(QStringLiteral("Quarrow"), QStringLiteral("Data Ram"));
    ASSERT_NE(ram, nullptr);
    EXPECT_STREQ(ram->metaObject()->className(), "CQuarrowDataRam");
    const auto send = [&](const char* sender, uint value) {
        bool sent = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(ram, sender, Q_RETURN_ARG(bool, sent), Q_ARG(uint, value)));
        return sent;
    };
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(send("SendWord32", 0x3901001F));
        ASSERT_TRUE(send("SendWord", 0x7FE1));
        ASSERT_TRUE(send("SendWord", 0x0004));
        ASSERT_TRUE(send("SendWord32", 0x39010000));
    }
    ASSERT_TRUE(waitUntil([&] { return ram->property("outstandingReplies").toInt() == 0; }));
    EXPECT_FALSE(ram->property("spiError").toBool());
    EXPECT_EQ(chip->Register(0x3FF), 0x0004);
    EXPECT_EQ(chip->Register(0x1C8), 0x0000);
    EXPECT_EQ(host.Open(QStringLiteral("Pallix"), QStringLiteral("Micro Code"))->metaObject()->className(),
              std::string("CPallixMicroCode"));
}

// At every register of every table: the sixteen cells of the row are equally wide, draw their
// captions in one font and show them whole, and in a window 1280 pixels wide the whole row is
// on screen.
TEST(MicrocodeHostTest, RegisterRowsShareTheirWidthAndFitTheWindow)
{
    TestEnvironment::reset();
    HostHarness host({QStringLiteral("ZelkorPallix"), QStringLiteral("ZelkorQuarrow"), QStringLiteral("ZelkorIstrel")});
    ASSERT_TRUE(host.Start());
    struct Window
    {
        QSize size;
        bool rowFits;
    };
    const Window windows[] = {{{1280, 820}, true}, {{1024, 700}, false}};
    const char* const devices[] = {"Pallix", "Quarrow", "Istrel"};
    const char* const groups[] = {"Channel Config", "Main Config", "IO Config", "Diagnosis Config"};
    for (const Window& window : windows) {
        host.Frame()->resize(window.size);
        for (const char* device : devices) {
            for (const char* group : groups) {
                CFormView* view = host.Open(QLatin1String(device), QLatin1String(group));
                ASSERT_NE(view, nullptr) << device << " " << group;
                const QList<CWrapBitCell*> cells = view->findChildren<CWrapBitCell*>();
                ASSERT_EQ(cells.size(), 16);
                auto* combo = view->findChild<QComboBox*>();
                ASSERT_NE(combo, nullptr);
                for (int entry = 0; entry < combo->count(); ++entry) {
                    combo->setCurrentIndex(entry);
                    Q_EMIT combo->activated(entry);
                    settleLayouts({cells.begin(), cells.end()});
                    const std::string where = std::string(device) + " " + group + " \"" +
                                              combo->itemText(entry).toStdString() + "\" at " +
                                              std::to_string(window.size.width());
                    int narrowest = cells.front()->width();
                    int widest = narrowest;
                    const QFont font = cells.front()->CaptionFont();
                    for (CWrapBitCell* cell : cells) {
                        EXPECT_EQ(cell->CaptionFont(), font)
                            << where << ": \"" << cell->ShownText().toStdString() << "\" in "
                            << cell->CaptionFont().pointSizeF() << " pt beside " << font.pointSizeF();
                        narrowest = std::min(narrowest, cell->width());
                        widest = std::max(widest, cell->width());
                        const QRect room = cell->contentsRect();
                        EXPECT_TRUE(room.contains(cell->CaptionRect(room)))
                            << where << ": \"" << cell->ShownText().toStdString() << "\" cut";
                        if (window.rowFits) {
                            EXPECT_EQ(cell->visibleRegion().boundingRect(), cell->rect())
                                << where << ": cell " << cell->objectName().toStdString() << " off screen";
                        }
                    }
                    EXPECT_LE(widest - narrowest, 1) << where;
                }
            }
        }
    }
}

TEST(MicrocodeHostTest, ACommandLineListIsDownloadedAndTheDataRamReadBack)
{
    TestEnvironment::reset();
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    QTemporaryDir images;
    const auto path = [&](const char* name) { return images.filePath(QLatin1String(name)); };
    std::vector<std::vector<std::uint16_t>> codeRams = {someWords(1023, 1), someWords(40, 2), someWords(7, 3)};
    const auto dataRam = someWords(192, 4);
    auto main = someWords(32, 5);
    main[0x1A9 - 0x1A0] = 0x001F; // the SPI configuration every item writes
    const auto channel = someWords(20, 6), io = someWords(73, 7), diag = someWords(64, 8);
    QStringList list;
    for (int n = 0; n < 3; ++n)
        list << QFileInfo(writeImage(images.filePath(QStringLiteral("cram%1.txt").arg(n + 1)), codeRams[std::size_t(n)])).fileName();
    for (int n = 0; n < 3; ++n)
        list << QFileInfo(writeImage(images.filePath(QStringLiteral("dram%1.txt").arg(n + 1)),
                                     std::vector<std::uint16_t>(dataRam.begin() + 64 * n, dataRam.begin() + 64 * (n + 1))))
                    .fileName();
    list << QFileInfo(writeImage(path("main.txt"), main)).fileName();
    for (int n = 0; n < 3; ++n)
        list << QFileInfo(writeImage(images.filePath(QStringLiteral("ch%1.txt").arg(n + 1)), channel)).fileName();
    list << writeImage(path("io.txt"), io) << writeImage(path("diag.txt"), diag); // full paths
    QFile listFile(path("download.txt"));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write((list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    listFile.close();

    auto chip = std::make_shared<SpoilingChip>(MicrocodeChip::Pallix());
    HostHarness host({QStringLiteral("ZelkorPallix")}, chip);
    ASSERT_TRUE(host.Start({QStringLiteral("Pallix"), path("download.txt")}));
    CFormView* view = host.Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "CPallixMicroCode");
    auto* codeRam1 = view->findChild<QLineEdit*>(QStringLiteral("1040"));
    ASSERT_NE(codeRam1, nullptr);
    ASSERT_TRUE(waitUntil([&] { return codeRam1->text() == path("cram1.txt"); }));
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("1050"))->text(), path("diag.txt"));

    notes.clear(); // the dongle's notice
    click(view, 1042);
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Download Complete")});
    const QStringList status = listLines(view, 1054);
    EXPECT_EQ(status.size(), 10);
    EXPECT_EQ(status.front(), QStringLiteral("Code Ram 1 download complete"));
    EXPECT_EQ(status.back(), QStringLiteral("Diagnosis Config Register download complete"));
    for (int n = 0; n < 3; ++n) {
        const auto ram = chip->chip->CodeRam(n + 1);
        EXPECT_TRUE(std::equal(codeRams[std::size_t(n)].begin(), codeRams[std::size_t(n)].end(), ram.begin())) << n;
    }
    EXPECT_EQ(chip->chip->DataRam(), dataRam);
    for (int i = 0; i < 73; ++i)
        ASSERT_EQ(chip->chip->Register(0x154 + i), io[std::size_t(i)]) << i;
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(chip->chip->Register(0x1A0 + i), main[std::size_t(i)]) << i;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(chip->chip->Register(0x100 + 0x20 * c + i), channel[std::size_t(i)]) << c << " " << i;

    // Read back through the data RAM view.
    CFormView* ram = host.Open(QStringLiteral("Pallix"), QStringLiteral("Data RAM"));
    ASSERT_NE(ram, nullptr);
    click(ram, 1070);
    ASSERT_TRUE(waitUntil([&] { return listLines(ram, 1081).size() == 64; }));
    EXPECT_EQ(listLines(ram, 1072), listed(dataRam, 0, 64));
    EXPECT_EQ(listLines(ram, 1078), listed(dataRam, 64, 64));
    EXPECT_EQ(listLines(ram, 1081), listed(dataRam, 128, 64));

    // One reply spoiled in the middle of the data RAM: the download fails there.
    view = host.Open(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
    ASSERT_NE(view, nullptr);
    notes.clear();
    const int codeRamFrames = 3 * (6 + 0) + 1023 + 40 + 7;
    chip->SpoilFrame(codeRamFrames + 2 + 3 + 100);
    click(view, 1042);
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Download Failed due to a SPI write error.")});
    EXPECT_EQ(listLines(view, 1054),
              (QStringList{"Code Ram 1 download complete", "Code Ram 2 download complete", "Code Ram 3 download complete",
                           "Data Ram download error"}));
}

TEST(MicrocodeHostTest, QuarrowPinsStartPulseAndACodeRamReadThroughTheProgram)
{
    TestEnvironment::reset();
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    QTemporaryDir images;
    const auto code = someWords(500, 9);
    const QString image = writeImage(images.filePath(QStringLiteral("cram1.txt")), code);
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::TwoChannel());
    HostHarness host({QStringLiteral("ZelkorQuarrow")}, chip);
    ASSERT_TRUE(host.Start());
    CFormView* view = host.Open(QStringLiteral("Quarrow"), QStringLiteral("Micro Code"));
    ASSERT_NE(view, nullptr);
    view->findChild<QLineEdit*>(QStringLiteral("1041"))->setText(image);
    for (int box : {1059, 1063, 1060, 1061, 1062, 1065, 1069})
        view->findChild<QCheckBox*>(QString::number(box))->setChecked(false);
    notes.clear();
    click(view, 1044);
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Download Complete")});
    EXPECT_EQ(chip->Register(0x107), 500);

    // The start pulse rides in the outputs-only frame a pin button sends.
    auto* pulse = view->findChild<QComboBox*>(QStringLiteral("1072"));
    ASSERT_NE(pulse, nullptr);
    pulse->setCurrentIndex(5);
    Q_EMIT pulse->activated(5);
    click(view, 1076); // RESETB high
    ASSERT_TRUE(waitUntil([&] { return host.Dongle().StartPulseWidth() == 5 && (host.Dongle().Outputs() & 2) != 0; }));

    CFormView* ram = host.Open(QStringLiteral("Quarrow"), QStringLiteral("Data Ram"));
    ASSERT_NE(ram, nullptr);
    click(ram, 1083);
    // A thousand frames, one at a time: a build with ThreadSanitizer on a busy machine takes
    // its time over them.
    ASSERT_TRUE(waitUntil([&] { return listLines(ram, 1074).size() == 1023; }, 60000));
    EXPECT_EQ(listLines(ram, 1074).mid(0, 500), listed(code, 0, 500));
    EXPECT_TRUE(listLines(ram, 1074).back().startsWith(QStringLiteral("1022 - ")));
    // The widest line shows whole beside the list's scroll bar, and the list asks for no more
    // room than that: a window 1024 pixels wide has it without scrolling sideways.
    auto* lines = ram->findChild<QListWidget*>(QStringLiteral("1074"));
    ASSERT_NE(lines, nullptr);
    const int widest = lines->sizeHintForColumn(0);
    EXPECT_LE(widest, lines->viewport()->width()) << "the widest line is cut";
    EXPECT_LE(lines->minimumWidth(), widest + 2 * lines->frameWidth() + lines->verticalScrollBar()->sizeHint().width());
}

TEST(MicrocodeHostTest, ADataRamReadWithLostOrCutShortRepliesShowsNoWordAtAnotherAddress)
{
    TestEnvironment::reset();
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::TwoChannel());
    // The data RAM filled as a download does.
    const auto data = someWords(128, 12);
    for (std::uint16_t w : std::vector<std::uint16_t>{0x7FE1, 0x0004, 0x0000})
        chip->Transfer(w, 16);
    for (std::uint16_t w : data)
        chip->Transfer(w, 16);
    chip->Transfer(0x00000000, 32);
    HostHarness host({QStringLiteral("ZelkorIstrel")}, chip);
    ASSERT_TRUE(host.Start());
    CFormView* ram = host.Open(QStringLiteral("Istrel"), QStringLiteral("Data Ram"));
    ASSERT_NE(ram, nullptr);
    auto* readAll = qobject_cast<QPushButton*>(child(ram, 1073));
    ASSERT_NE(readAll, nullptr);
    const auto runRead = [&](const std::function<void()>& meanwhile = {}) {
        notes.clear();
        click(ram, 1073);
        if (meanwhile)
            meanwhile();
        // Each lost reply costs the wait for it, a second.
        return waitUntil([&] { return readAll->isEnabled(); }, 60000);
    };
    const auto dropEvery = [&](int n) {
        SimFaults faults;
        faults.dropEvery = n;
        host.Dongle().SetFaults(faults);
    };
    // Words listed are the chip's at their own addresses, or marked; the count of each.
    struct Listing
    {
        int words = 0;
        int marked = 0; // "no reply"
        int cut = 0;    // "reply cut short"
        QString last;   // the line after the words, if any
    };
    const auto check = [&] {
        const QStringList shown = listLines(ram, 1074) + listLines(ram, 1078);
        Listing listing;
        for (int i = 0; i < shown.size(); ++i) {
            const QString number = QString::asprintf("%02d - ", i % 64);
            if (!shown[i].startsWith(number)) {
                EXPECT_EQ(i, shown.size() - 1) << "only the last line is not a word's";
                listing.last = shown[i];
                break;
            }
            ++listing.words;
            if (shown[i] == number + QStringLiteral("no reply"))
                ++listing.marked;
            else if (shown[i] == number + QStringLiteral("reply cut short"))
                ++listing.cut;
            else
                EXPECT_EQ(shown[i], number + listed(data, std::size_t(i), 1).value(0).mid(5)) << i;
        }
        return listing;
    };

    // Every 50th reply of the dongle is lost (TAMBOR_SIM_FAULTS=drop:50): two or three of the
    // read's 133 frames, at least one of them a word's.
    dropEvery(50);
    ASSERT_TRUE(runRead());
    Listing listing = check();
    EXPECT_EQ(listing.words, 128);
    EXPECT_GE(listing.marked, 1);
    ASSERT_EQ(notes.count(), 1);
    EXPECT_TRUE(notes.texts().value(0).startsWith(QStringLiteral("The read is not complete: ")));
    EXPECT_TRUE(notes.texts().value(0).contains(QStringLiteral(" of its 133 replies were missing.")));
    EXPECT_TRUE(notes.texts().value(0).endsWith(QStringLiteral(" The addresses whose word did not come show \"no reply\".")));

    // Every reply cut short (TAMBOR_SIM_FAULTS=short:1): the dongle answers every frame, if only
    // in part, so the read goes to its end, marking every address, and never says that the
    // dongle stopped answering.
    SimFaults cutShort;
    cutShort.shortEvery = 1;
    host.Dongle().SetFaults(cutShort);
    ASSERT_TRUE(runRead());
    listing = check();
    EXPECT_EQ(listing.words, 128);
    EXPECT_EQ(listing.cut, 128);
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("The read is not complete: 133 of its 133 replies came cut short. "
                                                        "The addresses whose reply came cut short show \"reply cut short\".")});

    // Esc in the program's window stops a read, here one that waits for its lost replies.
    dropEvery(5);
    ASSERT_TRUE(runRead([&] { QTest::keyClick(host.Frame(), Qt::Key_Escape); }));
    listing = check();
    EXPECT_LT(listing.words, 128);
    EXPECT_EQ(listing.last, QStringLiteral("The read was stopped at address %1: %2 of the 128 words were read.")
                                .arg(QString::asprintf("0x%02X", listing.words))
                                .arg(listing.words - listing.marked));
    EXPECT_TRUE(notes.texts().isEmpty());

    // A dongle that answers nothing any more: the read gives up after three replies.
    dropEvery(1);
    ASSERT_TRUE(runRead());
    EXPECT_EQ(check().words, 0);
    EXPECT_EQ(notes.texts(),
              QStringList{QStringLiteral("The dongle stopped answering at address 0x00: 0 of the 128 words were read.")});
}

// A download that loses replies on the way says that replies were missing, not that a write
// failed, and leaves nothing owed behind it: a Read All after it lists every word at its own
// address, "no reply" where its reply was lost, and never "stopped answering".
TEST(MicrocodeHostTest, ADownloadThatLostRepliesSaysSoAndTheReadsAfterItStayRight)
{
    TestEnvironment::reset();
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    QTemporaryDir images;
    const auto dataRam = someWords(192, 21);
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
    HostHarness host({QStringLiteral("ZelkorPallix")}, chip);
    ASSERT_TRUE(host.Start());
    CFormView* view = host.Open(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
    ASSERT_NE(view, nullptr);
    // Only the data RAM, from its three files.
    const int dataFields[] = {1046, 1047, 1055};
    for (int n = 0; n < 3; ++n) {
        const auto part = std::vector<std::uint16_t>(dataRam.begin() + 64 * n, dataRam.begin() + 64 * (n + 1));
        qobject_cast<QLineEdit*>(child(view, dataFields[n]))->setText(
            writeImage(images.filePath(QStringLiteral("dram%1.txt").arg(n + 1)), part));
    }
    for (int box : {1056, 1057, 1065, 1061, 1062, 1068, 1058, 1059, 1060, 1066, 1063, 1067})
        qobject_cast<QCheckBox*>(child(view, box))->setChecked(box == 1061);

    SimFaults faults;
    faults.dropEvery = 3; // TAMBOR_SIM_FAULTS=drop:3
    host.Dongle().SetFaults(faults);
    notes.clear();
    click(view, 1042);
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral(
                                 "Download Failed: the dongle did not answer every frame.  See Download Status for details.")});
    const QStringList status = listLines(view, 1054);
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].startsWith(QStringLiteral("Data Ram download error: "))) << status[0].toStdString();
    EXPECT_TRUE(status[0].endsWith(QStringLiteral(" replies did not come"))) << status[0].toStdString();
    // The chip took every word all the same: only replies were lost.
    EXPECT_EQ(chip->DataRam(), dataRam);

    // Reads after it, with a reply lost now and then (every one costs its wait, a second and a
    // half): each word at its own address.
    faults.dropEvery = 40;
    host.Dongle().SetFaults(faults);
    CFormView* ram = host.Open(QStringLiteral("Pallix"), QStringLiteral("Data RAM"));
    ASSERT_NE(ram, nullptr);
    auto* readAll = qobject_cast<QPushButton*>(child(ram, 1070));
    ASSERT_NE(readAll, nullptr);
    notes.clear();
    click(ram, 1070);
    ASSERT_TRUE(waitUntil([&] { return readAll->isEnabled() && listLines(ram, 1081).size() == 64; }, 120000));
    const QStringList shown = listLines(ram, 1072) + listLines(ram, 1078) + listLines(ram, 1081);
    ASSERT_EQ(shown.size(), 192);
    int marked = 0;
    for (int i = 0; i < 192; ++i) {
        const QString number = QString::asprintf("%02d - ", i % 64);
        if (shown[i] == number + QStringLiteral("no reply"))
            ++marked;
        else
            EXPECT_EQ(shown[i], number + listed(dataRam, std::size_t(i), 1).value(0).mid(5)) << i;
    }
    EXPECT_GE(marked, 1);
    ASSERT_EQ(notes.count(), 1) << notes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notes.texts().value(0).startsWith(QStringLiteral("The read is not complete: ")))
        << notes.texts().value(0).toStdString();
}

namespace {
// The program with the Pallix and Lunmark plug-ins, a data RAM download ready in the Pallix
// "Micro Code" view, and other senders on the wire beside it.
class DownloadBesideOthers
{
public:
    DownloadBesideOthers() : m_host({QStringLiteral("ZelkorPallix"), QStringLiteral("ZelkorLunmark")}, m_bus) {}
    // Starts the program with the download ready; false when something is missing.
    bool Start(RecordingNotifier& notes)
    {
        if (!m_host.Start())
            return false;
        m_view = m_host.Open(QStringLiteral("Pallix"), QStringLiteral("Micro Code"));
        if (!m_view)
            return false;
        const int dataFields[] = {1046, 1047, 1055};
        for (int n = 0; n < 3; ++n) {
            const auto part = std::vector<std::uint16_t>(m_dataRam.begin() + 64 * n, m_dataRam.begin() + 64 * (n + 1));
            qobject_cast<QLineEdit*>(child(m_view, dataFields[n]))
                ->setText(writeImage(m_images.filePath(QStringLiteral("dram%1.txt").arg(n + 1)), part));
        }
        for (int box : {1056, 1057, 1065, 1061, 1062, 1068, 1058, 1059, 1060, 1066, 1063, 1067})
            qobject_cast<QCheckBox*>(child(m_view, box))->setChecked(box == 1061);
        m_notes = &notes;
        return true;
    }
    // A Lunmark sequence of two writes and a short wait loops on its worker.
    bool StartSequence()
    {
        const QString path = m_images.filePath(QStringLiteral("sequence.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("Config Write,46000033\r\nConfig Write,46000044\r\nWait,3\r\n");
        file.close();
        CFormView* sequence = m_host.Open(QStringLiteral("Lunmark"), QStringLiteral("Sequencial Commands"));
        if (!sequence)
            return false;
        m_notes->queueFileName(path);
        clickChild(sequence, QStringLiteral("sequence.load"));
        clickChild(sequence, QStringLiteral("sequence.loop"));
        clickChild(sequence, QStringLiteral("sequence.run"));
        return !sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.run"))->isEnabled();
    }
    // Shows the download's view again, the others still running.
    CFormView* View() { return m_host.Open(QStringLiteral("Pallix"), QStringLiteral("Micro Code")); }

    HostHarness& Host() { return m_host; }
    PallixBesideEchoChip& Bus() { return *m_bus; }
    const std::vector<std::uint16_t>& DataRam() const { return m_dataRam; }

private:
    bool m_fresh = (TestEnvironment::reset(), true); // before the program is made
    std::shared_ptr<PallixBesideEchoChip> m_bus = std::make_shared<PallixBesideEchoChip>();
    HostHarness m_host;
    QTemporaryDir m_images;
    std::vector<std::uint16_t> m_dataRam = someWords(192, 31);
    CFormView* m_view = nullptr;
    RecordingNotifier* m_notes = nullptr;
};
} // namespace

// The dongle keeps the replies behind a late one and takes no more words once it holds 64 of
// them; a download that went on writing waited inside its write, the window standing still
// until the late reply came (1.4 s here). It waits for room with the window running, clicks
// held back: no write finds the dongle full. (How long the window stands still is
// DownloadBesideASequence's figure.)
TEST(MicrocodeHostTest, ADownloadBesideASequenceWithLateRepliesNeverHoldsTheWindow)
{
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    DownloadBesideOthers program;
    ASSERT_TRUE(program.Start(notes));
    ASSERT_TRUE(program.StartSequence());
    SimFaults faults;
    faults.lateEvery = 3; // TAMBOR_SIM_FAULTS=late:3:1400
    faults.lateMs = 1400;
    program.Host().Dongle().SetFaults(faults);
    CFormView* view = program.View();
    ASSERT_NE(view, nullptr);

    // The first time the window runs during the download, the user clicks another view in the
    // device tree: the download holds the click back, and nothing acts on it afterwards either.
    QTreeWidget* tree = program.Host().Frame()->fileView()->tree();
    const QList<QTreeWidgetItem*> dataRamItems = tree->findItems(QStringLiteral("Data RAM"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(dataRamItems.size(), 1);
    tree->scrollToItem(dataRamItems[0]);
    bool clickedDuring = false;
    QTimer meanwhile;
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        if (clickedDuring || !WireWait::InHeldRun())
            return;
        clickedDuring = true;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dataRamItems[0]).center());
    });
    notes.clear();
    meanwhile.start(0);
    click(view, 1042);
    meanwhile.stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(clickedDuring) << "the window did not run during the download";
    EXPECT_EQ(program.Host().Frame()->GetActiveView(), view) << "a click during the download switched the view";

    EXPECT_EQ(program.Host().Dongle().WritesThatFoundItFull(), 0u) << "a write waited inside the dongle, the window with it";
    ASSERT_EQ(notes.count(), 1);
    EXPECT_TRUE(notes.texts().value(0).startsWith(QStringLiteral("Download"))) << notes.texts().value(0).toStdString();
    // Every word reached the chip, in order, whatever the replies did.
    EXPECT_EQ(program.Bus().chip->DataRam(), program.DataRam());
}

// Nothing the user does reaches a download: a ".spi" file dropped on the window is not opened
// (its SPI settings would go to the writer in the middle of the download), and File > Exit
// cannot be reached (a click on the File menu and Alt+F are held back like any click). The
// download's words reach the chip as they were. After the download the same inputs act again.
TEST(MicrocodeHostTest, NothingTheUserDoesDuringADownloadReachesIt)
{
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    DownloadBesideOthers program;
    ASSERT_TRUE(program.Start(notes));
    CMainFrame* frame = program.Host().Frame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CTamborApp& app = program.Host().App();
    CFormView* view = program.View();
    ASSERT_NE(view, nullptr);

    // A settings file that would change everything a download's frames depend on.
    SpiSettings before = app.GetSpiSettings();
    SpiSettings other = before;
    other.spiType = (before.spiType + 2) % 4;
    other.clockCode = 3;
    other.csPolarity = 1 - before.csPolarity;
    other.lsbFirst = std::uint8_t(1 - before.lsbFirst);
    QTemporaryDir dir;
    const QString spiFile = dir.filePath(QStringLiteral("other.spi"));
    {
        QFile file(spiFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SpiConfigFile::write(SpiDocumentContent(), other, 16, {}));
    }
    const QString pathBefore = app.GetDocument()->GetPathName();
    ASSERT_NE(pathBefore, spiFile);

    QStatusBar* statusBar = frame->statusBar();
    const QPoint dropAt = statusBar->mapTo(frame, statusBar->rect().center());
    QMenuBar* menuBar = frame->menuBar();
    const QPoint fileMenuAt = menuBar->actionGeometry(menuBar->actions().value(0)).center();
    ASSERT_EQ(menuBar->actions().value(0)->text(), QStringLiteral("&File"));
    // What the user does, the first time the window runs while the download runs (it does
    // while it waits for its replies): a timer of the window's event loop that looks at once
    // and at every turn of the loop.
    bool closed = false, done = false;
    QObject user; // its timers and connections go before the flags they set
    QObject::connect(frame, &CMainFrame::closed, &user, [&] { closed = true; });
    QTimer meanwhile;
    QObject::connect(&meanwhile, &QTimer::timeout, &user, [&] {
        if (done || !WireWait::InHeldRun())
            return;
        done = true;
        EXPECT_FALSE(dropFileOnWindow(frame, dropAt, spiFile)) << "the window took the drop";
        QTest::mouseClick(menuBar, Qt::LeftButton, {}, fileMenuAt);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the File menu opened";
        QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+F opened the File menu";
    });
    notes.clear();
    meanwhile.start(0);
    click(view, 1042);
    meanwhile.stop();
    ASSERT_TRUE(done) << "the window did not run during the download";
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QCoreApplication::processEvents();

    EXPECT_EQ(app.GetDocument()->GetPathName(), pathBefore) << "the dropped file was opened";
    SpiSettings after = app.GetSpiSettings();
    after.wordLength = before.wordLength; // the frame length of the last word sent
    EXPECT_EQ(after, before) << "the SPI settings changed during the download";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes.texts().value(0), QStringLiteral("Download Complete"));
    EXPECT_EQ(program.Bus().chip->DataRam(), program.DataRam());

    // The same inputs reach the window once the download is over.
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, fileMenuAt);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "a click on File opens nothing at all";
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+F opens nothing at all";
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_TRUE(dropFileOnWindow(frame, dropAt, spiFile));
    EXPECT_EQ(app.GetDocument()->GetPathName(), QFileInfo(spiFile).absoluteFilePath());
    SpiSettings opened = app.GetSpiSettings();
    opened.wordLength = other.wordLength;
    EXPECT_EQ(opened, other);
}

// A download that a continuous send and a looping sequence starve (every third reply lost)
// takes minutes. Closing the program 0.8 s into it, in any of the ways that reach a download
// (not File > Exit, whose clicks the download holds back like any other), stops it between two
// frames: nothing more of it goes out, it is not reported as done, and the program ends with
// the exit frame last on the wire. With unsaved changes the question comes first, and a Cancel
// leaves the download running. (How soon it lets go and the program ends is
// CloseDuringADownload's figure.)
TEST(MicrocodeHostTest, ClosingTheProgramDuringAStarvedDownloadEndsItBetweenFrames)
{
    struct Way
    {
        const char* name;
        std::function<void(CMainFrame*)> close;
        bool unsaved = false; // the document has unsaved changes
    };
    // What each way of closing does to the window (main() turns SIGTERM into a close the same
    // way; a session's end closes every window of the application).
    const auto closeButton = [](CMainFrame* frame) {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::instance()->notify(frame->windowHandle(), &close);
    };
    const Way ways[] = {
        {"the window's close button", closeButton},
        {"SIGTERM", [](CMainFrame*) { ::raise(SIGTERM); }},
        {"the end of the session", [](CMainFrame* frame) { frame->windowHandle()->close(); }},
        {"the window's close button, unsaved changes", closeButton, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RecordingNotifier notes;
        ScopedNotifier scoped(&notes);
        DownloadBesideOthers program;
        ASSERT_TRUE(program.Start(notes));
        CMainFrame* frame = program.Host().Frame();
        ShutdownSignals signals;
        QObject::connect(&signals, &ShutdownSignals::shutdownRequested, frame,
                         [frame] { QTimer::singleShot(0, frame, [frame] { frame->close(); }); });
        SimFaults faults;
        faults.dropEvery = 3; // TAMBOR_SIM_FAULTS=drop:3
        program.Host().Dongle().SetFaults(faults);
        ASSERT_TRUE(program.Host().StartContinuousSend(32, QStringLiteral("46000000")));
        ASSERT_TRUE(program.StartSequence());
        CFormView* view = program.View();
        ASSERT_NE(view, nullptr);
        if (way.unsaved)
            program.Host().App().GetDocument()->SetModifiedFlag(true);

        bool closed = false;
        std::size_t framesAtClose = 0;
        QObject::connect(frame, &CMainFrame::closed, frame, [&] {
            closed = true;
            framesAtClose = program.Bus().Frames();
        });
        // A download the close did not reach would go on for minutes: after a minute the test
        // stops it as the program's end would, and fails.
        bool forced = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] { forced = WireWait::InHeldRun() && WireWait::StopHeldRun(); });
        bool runningAfterCancel = false;
        if (way.unsaved) {
            // Cancel first: the download goes on; then No: the changes are dropped and it ends.
            notes.queueAnswer(NoticeResult::Cancel);
            notes.queueAnswer(NoticeResult::No);
            QTimer::singleShot(800, frame, [&] {
                way.close(frame);
                runningAfterCancel = !closed && !WireWait::HeldRunStopped() && WireWait::InHeldRun();
                QTimer::singleShot(400, frame, [&] {
                    way.close(frame);
                    watchdog.start(60000);
                });
            });
        } else {
            QTimer::singleShot(800, frame, [&] {
                way.close(frame);
                watchdog.start(60000);
            });
        }
        click(view, 1042);
        watchdog.stop();

        ASSERT_TRUE(closed) << "the window did not close";
        EXPECT_FALSE(forced) << "the download went on after the close";
        EXPECT_EQ(program.Bus().Frames(), framesAtClose) << "frames of the download went out after the close";
        EXPECT_NE(program.Bus().chip->DataRam(), program.DataRam()) << "the download was not stopped";
        EXPECT_EQ(listLines(view, 1054), QStringList{QStringLiteral("Data Ram download stopped")});
        // Nobody is told of a download as if it were over.
        for (const QString& text : notes.texts())
            EXPECT_FALSE(text.startsWith(QStringLiteral("Download"))) << text.toStdString();
        if (way.unsaved) {
            EXPECT_TRUE(runningAfterCancel);
            EXPECT_EQ(notes.texts().filter(QStringLiteral("Save changes")).size(), 2);
        }

        program.Host().Stop();
        const std::vector<SimOutRecord> out = program.Host().Dongle().OutLog();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().kind, SimOutRecord::Kind::ExitFrame) << "the exit frame is not the last word on the wire";
    }
}
