// The plug-in as the program loads it: copied into a Plugins folder, found by the real host,
// its views opened from the device tree and talking to the simulated chip.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborApp.h"
#include "DorrinChip.h"
#include "HostHarness.h"
#include "RecordingNotifier.h"
#include "SimDongle.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>


// All groups load; Regulator, Amux and RAM B round-trip through the chip, Init passes the secured
// mode change, the flag chain fills seven rows and a fuse is burnt.
TEST(DorrinHostTest, EveryViewOfThePluginRoundTripsThroughTheChip)
{
    TestEnvironment::reset();
    {
        // The marker file adds the Test Mode and Fuses groups; the inner scope closes it before
        // the host starts.
        QFile marker(TestEnvironment::driveC() + QStringLiteral("/DorrinTM.txt"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    auto chip = std::make_shared<DorrinChip>();
    // The host loads the ZelkorDorrin plug-in and routes its SPI words to the shared chip.
    HostHarness host({QStringLiteral("ZelkorDorrin")}, chip);
    ASSERT_TRUE(host.Start());
    const QStringList groups = host.Groups(QStringLiteral("Dorrin"));
    // 24 groups: the 22 always listed plus Test Mode and Fuses.
    ASSERT_EQ(groups.size(), 24);
    EXPECT_EQ(groups.last(), QStringLiteral("Fuses"));

    // Register views: write what the controls make, read it back into cleared cells.
    CFormView* regulator = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Regulator"));
    ASSERT_NE(regulator, nullptr);
    EXPECT_STREQ(regulator->metaObject()->className(), "CDorrinRegulatorView");
    // The view announces 32-bit words; the host relabels its word bar for this device.
    EXPECT_TRUE(waitUntil([&] { return host.App().CurrentFrameLength() == 32; }));
    EXPECT_EQ(host.Frame()->wordBar()->receivedCell(0)->GetWindowText(), QStringLiteral("Do\r\n0"));
    clickChild(regulator, QStringLiteral("VAUX.3"));
    clickChild(regulator, QStringLiteral("CAN5V.3"));
    clickChild(regulator, QStringLiteral("REG.Write"));
    // With VAUX.3 and CAN5V.3 clicked, the write puts 0xD8 into register 0x0A.
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x0A) == 0xD8u; }));
    // Changing register and flags after the write means the cells can only reach these values by
    // reading the chip.
    chip->SetRegister(0x0A, 0x01);
    chip->SetFlags(0x0A, 0, 0x080004);
    clickChild(regulator, QStringLiteral("REG.Read"));
    clickChild(regulator, QStringLiteral("FLAGS.Read"));
    ASSERT_TRUE(waitUntil([&] { return rowCells(regulator, QStringLiteral("FLAGS"), 24) == 0x080004u; }));
    EXPECT_EQ(rowCells(regulator, QStringLiteral("REG"), 8), 0x01u);

    CFormView* amux = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Amux"));
    ASSERT_NE(amux, nullptr);
    auto* list = amux->findChild<QComboBox*>(QStringLiteral("AMUX.list"));
    ASSERT_EQ(list->count(), 35);
    list->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the test
    // emits it.
    Q_EMIT list->activated(3);
    clickChild(amux, QStringLiteral("REG.Write"));
    // Position 3 lands as 0x30 in register 0x06.
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x06) == 0x30u; }));

    CFormView* ram = host.Open(QStringLiteral("Dorrin"), QStringLiteral("RAM B"));
    ASSERT_NE(ram, nullptr);
    clickChild(ram, QStringLiteral("RAM.cell.23"));
    clickChild(ram, QStringLiteral("RAM.cell.1"));
    clickChild(ram, QStringLiteral("RAM.Write"));
    clickChild(ram, QStringLiteral("RAM.Read"));
    // Cells 23 and 1 make 0x800002; the READ row is filled from the chip's register 0x02.
    ASSERT_TRUE(waitUntil([&] { return rowCells(ram, QStringLiteral("READ"), 24) == 0x800002u; }));
    EXPECT_EQ(chip->Register(0x02), 0x800002u);

    // Init through the secured mode change, from reset mode where INIT is locked.
    chip->SetNextCode(0x33);
    chip->Transfer(0x04000000);
    chip->Transfer(0x440000CC);
    ASSERT_EQ(chip->SpeMode(), DorrinChip::Reset);
    CFormView* init = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Init"));
    ASSERT_NE(init, nullptr);
    clickChild(init, QStringLiteral("SAFEB.2"));
    clickChild(init, QStringLiteral("GOTOINIT"));
    // INIT is locked outside init mode, so 0x050000 reaching register 0x03 shows GOTOINIT changed
    // mode before writing.
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x03) == 0x050000u; }));
    EXPECT_EQ(chip->SpeMode(), DorrinChip::Init);

    // The seven flag banks in one chain.
    for (int reg = 0x08; reg <= 0x0D; ++reg)
        chip->SetFlags(reg, 0, std::uint32_t(reg));
    // Bank 0x08's own address 0x08 is bit 3 alone; 0x21 holds bits 0 and 5.
    chip->SetFlags(0x08, 0, 0x21); // bits 3 and 4 of this bank have no cells
    chip->SetFlags(0x0B, 1, 0x1B);
    CFormView* flags = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Read All Flags"));
    ASSERT_NE(flags, nullptr);
    clickChild(flags, QStringLiteral("READALL"));
    // LIN23 shows bank 0x0D; the remaining rows are checked after it.
    ASSERT_TRUE(waitUntil([&] { return rowCells(flags, QStringLiteral("LIN23"), 16) == 0x0Du; }));
    EXPECT_EQ(rowCells(flags, QStringLiteral("REGULATORS"), 24), 0x0Au);
    EXPECT_EQ(rowCells(flags, QStringLiteral("MODE"), 10), 0x09u);
    // INTERRUPT shows bank 0x08; CAN1 below shows the second half of bank 0x0B.
    EXPECT_EQ(rowCells(flags, QStringLiteral("INTERRUPT"), 16), 0x21u);
    EXPECT_EQ(rowCells(flags, QStringLiteral("CAN0"), 16), 0x0Bu);
    EXPECT_EQ(rowCells(flags, QStringLiteral("CAN1"), 16), 0x1Bu);
    EXPECT_EQ(rowCells(flags, QStringLiteral("LIN01"), 16), 0x0Cu);

    // A fuse is written, read back and burnt.
    CFormView* fuses = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Fuses"));
    ASSERT_NE(fuses, nullptr);
    // PASSCODE puts the chip in test mode, which the fuse registers need before they take writes.
    clickChild(fuses, QStringLiteral("PASSCODE"));
    clickChild(fuses, QStringLiteral("FUSE6.cell.0"));
    clickChild(fuses, QStringLiteral("FUSE6.cell.7"));
    clickChild(fuses, QStringLiteral("FUSE6.Write"));
    // Cells 0 and 7 make 0x81, which the write puts into fuse mirror 6.
    ASSERT_TRUE(waitUntil([&] { return chip->FuseMirror(6) == 0x81u; }));
    clickChild(fuses, QStringLiteral("FUSE6.cell.0")); // the cells no longer say what the chip holds
    clickChild(fuses, QStringLiteral("FUSE6.Read"));
    ASSERT_TRUE(waitUntil([&] { return rowCells(fuses, QStringLiteral("FUSE6"), 8) == 0x81u; }));
    clickChild(fuses, QStringLiteral("BURN"));
    ASSERT_TRUE(waitUntil([&] { return chip->Burns() == 1; }));
    // The burn copies the mirror into fuse 6.
    EXPECT_EQ(chip->Fuse(6), 0x81u);
}

namespace {

// Picks an entry by text and emits activated, because setCurrentIndex does not; a failed ASSERT
// ends only this helper, not the test.
void choose(QWidget* view, const QString& list, const QString& entry)
{
    auto* combo = view->findChild<QComboBox*>(list);
    ASSERT_NE(combo, nullptr) << list.toStdString();
    const int position = combo->findText(entry);
    ASSERT_GE(position, 0) << entry.toStdString();
    combo->setCurrentIndex(position);
    Q_EMIT combo->activated(position);
}

// Returns column 3 of each sequence-table row, the step's response; an empty cell gives an empty
// string, a missing table an empty list.
QStringList responses(QWidget* sequenceView)
{
    QStringList out;
    auto* table = sequenceView->findChild<QTableWidget*>(QStringLiteral("sequence.table"));
    for (int r = 0; table && r < table->rowCount(); ++r)
        out << (table->item(r, 3) ? table->item(r, 3)->text() : QString());
    return out;
}

} // namespace

TEST(DorrinHostTest, TimersSenseInputsAndASequenceWithModeStepsRunThroughTheChip)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<DorrinChip>();
    HostHarness host({QStringLiteral("ZelkorDorrin")}, chip);
    ASSERT_TRUE(host.Start());

    // Timer codes from the lists, written and read back into cleared cells.
    CFormView* timers = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Timers"));
    ASSERT_NE(timers, nullptr);
    choose(timers, QStringLiteral("WDNORMAL.list"), QStringLiteral("3.5"));
    choose(timers, QStringLiteral("FWU.list"), QStringLiteral("64"));
    clickChild(timers, QStringLiteral("REG.Write"));
    // 3.5 sets 0x10 and 64 on FWU sets 1 << 19, giving 0x080010.
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x05) == 0x080010u; }));
    chip->SetRegister(0x05, 0xF00001);
    clickChild(timers, QStringLiteral("REG.Read"));
    ASSERT_TRUE(waitUntil([&] { return rowCells(timers, QStringLiteral("REG"), 24) == 0xF00001u; }));
    // Records the write with the cells' current 0xF00001; when run below, its response is the
    // chip's answer, 00F00001.
    clickChild(timers, QStringLiteral("REG.Seq"));

    CFormView* sgm0 = host.Open(QStringLiteral("Dorrin"), QStringLiteral("SGM0"));
    ASSERT_NE(sgm0, nullptr);
    choose(sgm0, QStringLiteral("CUR0.list"), QStringLiteral("Off"));
    clickChild(sgm0, QStringLiteral("REG.Write"));
    // Off clears bits 0..2 of 0xDB6DB6.
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x11) == 0xDB6DB0u; }));
    chip->SetRegister(0x11, 0x000007);
    clickChild(sgm0, QStringLiteral("REG.Read"));
    ASSERT_TRUE(waitUntil([&] { return rowCells(sgm0, QStringLiteral("REG"), 24) == 0x7u; }));

    CFormView* tristate = host.Open(QStringLiteral("Dorrin"), QStringLiteral("SG Tristate"));
    ASSERT_NE(tristate, nullptr);
    EXPECT_STREQ(tristate->metaObject()->className(), "cDorrinSgtristateView");
    clickChild(tristate, QStringLiteral("REG.cell.3"));
    clickChild(tristate, QStringLiteral("REG.Write"));
    // Cell 3 is bit 3, 0x8.
    ASSERT_TRUE(waitUntil([&] { return chip->Register(0x14) == 0x8u; }));
    chip->SetRegister(0x14, 0xFFFF);
    clickChild(tristate, QStringLiteral("REG.Read"));
    ASSERT_TRUE(waitUntil([&] { return rowCells(tristate, QStringLiteral("REG"), 16) == 0xFFFFu; }));

    // Mode steps recorded by the SPE Mode view run from the sequence view.
    CFormView* spe = host.Open(QStringLiteral("Dorrin"), QStringLiteral("SPE Mode"));
    ASSERT_NE(spe, nullptr);
    clickChild(spe, QStringLiteral("FLASHMODE.Seq"));
    clickChild(spe, QStringLiteral("INITREFRESH.Seq"));
    clickChild(spe, QStringLiteral("RESETSG.Seq"));
    CFormView* sequence = host.Open(QStringLiteral("Dorrin"), QStringLiteral("Sequencial Commands"));
    ASSERT_NE(sequence, nullptr);
    // Four steps: the timer write and the three mode steps.
    ASSERT_EQ(responses(sequence).size(), 4);
    auto* run = sequence->findChild<QAbstractButton*>(QStringLiteral("sequence.run"));
    clickChild(sequence, QStringLiteral("sequence.run"));
    EXPECT_FALSE(run->isEnabled());
    // The run button stays disabled while the steps run; the wait allows 20000 for it to come
    // back.
    ASSERT_TRUE(waitUntil([&] { return run->isEnabled(); }, 20000));
    EXPECT_EQ(responses(sequence), (QStringList{"00F00001", "Command Complete", "Command Complete", "Command Complete"}));
    // RESETSG ran last; the single refresh comes from INITREFRESH.
    EXPECT_EQ(chip->SpeMode(), DorrinChip::ResetSgInputs);
    EXPECT_EQ(chip->Refreshes(), 1);

    // The view's own mode command does the same.
    clickChild(spe = host.Open(QStringLiteral("Dorrin"), QStringLiteral("SPE Mode")), QStringLiteral("FLASHMODE"));
    // From ResetSgInputs, FLASHMODE moves the chip to Flash.
    ASSERT_TRUE(waitUntil([&] { return chip->SpeMode() == DorrinChip::Flash; }));
}

// The dongle's own watchdog refresh travels in the watchdog frames of the 8-byte packets;
// dongles of the 16-byte generation have none, and the host says so.
TEST(DorrinHostTest, WatchdogFramesGoOutOnTheEightBytePacketGeneration)
{
    // Both profiles must give the same three watchdog frames for the same clicks.
    for (const SimProfile& profile : {SimProfile::Gen1(), SimProfile::Larkspur4()}) {
        SCOPED_TRACE(profile.name.toStdString());
        TestEnvironment::reset();
        auto chip = std::make_shared<DorrinChip>();
        HostHarness host({QStringLiteral("ZelkorDorrin")}, chip, profile);
        const QString trace = TestEnvironment::dataHome() + QStringLiteral("/trace.txt");
        // Set before Start, so the trace covers the whole session.
        host.Dongle().SetTracePath(trace);
        ASSERT_TRUE(host.Start());
        CFormView* view = host.Open(QStringLiteral("Dorrin"), QStringLiteral("WD Refresh"));
        ASSERT_NE(view, nullptr);
        choose(view, QStringLiteral("WDMODE.list"), QStringLiteral("Advanced 2"));
        choose(view, QStringLiteral("WDTIMING.list"), QStringLiteral("100ms"));
        clickChild(view, QStringLiteral("START"));
        choose(view, QStringLiteral("SKIPCOUNT.list"), QStringLiteral("15"));
        clickChild(view, QStringLiteral("SKIP"));
        clickChild(view, QStringLiteral("STOP"));
        // An ordinary word afterwards is a 32-bit word again.
        clickChild(view, QStringLiteral("REFRESH"));
        // REFRESH goes out after STOP as an ordinary word.
        ASSERT_TRUE(waitUntil([&] { return chip->Refreshes() == 1; }));
        QStringList frames;
        for (const SimOutRecord& r : host.Dongle().OutLog())
            if (r.kind == SimOutRecord::Kind::Watchdog)
                frames << hexBytes(r.bytes);
        // 0a 06 is 0x060A low byte first, 0f is the skip count 15, and the stop frame carries
        // zero.
        EXPECT_EQ(frames, (QStringList{"00 16 00 0a 06 00 00 00", "00 26 00 0f 00 00 00 00", "00 16 00 00 00 00 00 00"}));
        // The last packet carries the refresh word's 0x47.
        EXPECT_EQ(host.OutPackets().last(), QStringLiteral("20 30 00 47 00 00 00 00"));
        EXPECT_TRUE(host.Dongle().Violations().empty());
        auto* status = view->findChild<CColorStatic*>(QStringLiteral("STATUS"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->GetWindowText(), QStringLiteral("Watchdog is Off"));
        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("OUT 00 16 00 0a 06 00 00 00\n"));
    }

    TestEnvironment::reset();
    RecordingNotifier notifier;
    // The recording notifier catches the host's messages while this scope lasts.
    ScopedNotifier scoped(&notifier);
    auto chip = std::make_shared<DorrinChip>();
    HostHarness host({QStringLiteral("ZelkorDorrin")}, chip); // 5.4.7
    ASSERT_TRUE(host.Start());
    CFormView* view = host.Open(QStringLiteral("Dorrin"), QStringLiteral("WD Refresh"));
    ASSERT_NE(view, nullptr);
    const int before = int(host.Dongle().OutLog().size());
    notifier.clear();
    clickChild(view, QStringLiteral("START"));
    // START sent this dongle nothing.
    EXPECT_EQ(int(host.Dongle().OutLog().size()), before);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral(
                                    "Failed to send SPI word.  Check to see that a USB SPI dongle is properly connected "
                                    "to your computer.")});
    // The cell tells what was asked of the dongle.
    EXPECT_EQ(view->findChild<CColorStatic*>(QStringLiteral("STATUS"))->GetWindowText(),
              QStringLiteral("Watchdog is On"));
    // Ordinary words still reach the chip.
    clickChild(view, QStringLiteral("REFRESH"));
    ASSERT_TRUE(waitUntil([&] { return chip->Refreshes() == 1; }));
}
