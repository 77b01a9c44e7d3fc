// The register, flag and fuse views built from their tables, driven through their widgets.

#include "DorrinViewFixture.h"

#include "FakeWire.h"

#include "CColorStatic.h"
#include "CDorrinBaseView.h"
#include "CDorrinAmuxView.h"
#include "CDorrinCan01View.h"
#include "CDorrinFuseView.h"
#include "CDorrinInitView.h"
#include "CDorrinInterruptView.h"
#include "CDorrinLin01View.h"
#include "CDorrinLin23View.h"
#include "CDorrinModeView.h"
#include "CDorrinRamaView.h"
#include "CDorrinRambView.h"
#include "CDorrinReadallflagsView.h"
#include "CDorrinRegulatorView.h"
#include "CDorrinSequenceView.h"
#include "CHexEdit.h"
#include "CRegisterForm.h"
#include "DorrinChip.h"
#include "DorrinGroups.h"
#include "RecordingNotifier.h"
#include "SequencePanel.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

TEST_F(DorrinViewsTest, AmuxListSetsTheChannelCodeAndOffersTestChannelsOnlyWithTheMarker)
{
    // Without the marker file on the test drive, the list offers only nine channels and starts on
    // its first entry.
    auto view = open<CDorrinAmuxView>();
    auto* list = view->findChild<QComboBox*>(QStringLiteral("AMUX.list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 9);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(8), QStringLiteral("Device internal temp sensor voltage"));
    EXPECT_EQ(view->Form()->Cell(0, 0), nullptr); // cells 0..2 are hidden
    // With the first entry still chosen, the written word is address 0x06 with the write bit and
    // no data.
    clicks(view.get(), {"REG.Write"});
    EXPECT_EQ(sentAndClear(), Words{0x46000000}); // the shown entry does not touch the cells

    choose(view.get(), "AMUX.list", 3); // "Voltage at SG2", code 6
    // Choosing an entry puts its channel code into the cells from cell 3 upward. Code 6 is binary
    // 110, so cells 4 and 5 are set and the data is 6 << 3 = 0x30.
    EXPECT_TRUE(set(view.get(), QStringLiteral("REG.cell.4")));
    EXPECT_TRUE(set(view.get(), QStringLiteral("REG.cell.5")));
    // Seq adds the word last built to the module's sequence list as the view's step label, a comma
    // and eight hex digits.
    clicks(view.get(), {"REG.Write", "REG.Seq"});
    EXPECT_EQ(sentAndClear(), Words{0x46000030});
    EXPECT_EQ(templatea::Module().SequenceSteps(), QStringList{QStringLiteral("AMUX Reg Write,46000030")});
    choose(view.get(), "AMUX.list", 6); // "Voltage at SG5", code 11
    clicks(view.get(), {"REG.Write"});
    // Code 11 << 3 = 0x58, not 0x30 | 0x58 = 0x78, so a new entry replaces the earlier code's
    // cells instead of adding to them.
    EXPECT_EQ(sentAndClear(), Words{0x46000058});

    // A view opened after the marker file is created offers 35 entries instead of nine.
    QFile marker(TestEnvironment::driveC() + QStringLiteral("/DorrinTM.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    auto test = open<CDorrinAmuxView>();
    auto* full = test->findChild<QComboBox*>(QStringLiteral("AMUX.list"));
    ASSERT_EQ(full->count(), 35);
    EXPECT_EQ(full->itemText(9), QStringLiteral("Vint5 divided by 2"));
    // Even the long list leaves this one channel text out.
    EXPECT_EQ(full->findText(QStringLiteral("TestMux Analog (from CAN1)")), -1);
    EXPECT_EQ(full->itemText(34), QStringLiteral("Leakage measurement of other channels"));
    choose(test.get(), "AMUX.list", 14); // "AMUX_prelim_ref", code 26
    clicks(test.get(), {"REG.Write"});
    // Entry 14 carries code 26, and 26 << 3 = 208 = 0xD0, so a channel's place in the list and its
    // code are not the same number.
    EXPECT_EQ(sentAndClear(), Words{0x460000D0});
}

TEST_F(DorrinViewsTest, RadiosSetTheirCellPatterns)
{
    auto regulator = open<CDorrinRegulatorView>();
    // Each radio group starts with its first radio checked.
    EXPECT_TRUE(regulator->findChild<QAbstractButton*>(QStringLiteral("VAUX.0"))->isChecked());
    EXPECT_TRUE(regulator->findChild<QAbstractButton*>(QStringLiteral("CAN5V.0"))->isChecked());
    clicks(regulator.get(), {"VAUX.3", "CAN5V.3", "REG.Write"});
    EXPECT_EQ(sentAndClear(), Words{0x4A0000D8});
    clicks(regulator.get(), {"VAUX.1", "CAN5V.2", "REG.cell.0", "REG.Write"});
    // The bits 0x80 and 0x08 of the earlier 0xD8 are gone, so choosing another radio clears its
    // group's earlier pattern; cell 0 adds 0x01.
    EXPECT_EQ(sentAndClear(), Words{0x4A000051});

    auto init = open<CDorrinInitView>();
    // Every group of the INIT view starts on its first radio.
    for (const char* group : {"VAUX", "VDDRSTD", "VDDLRST", "VPRE", "WDREFRESH", "WDMODE", "WDSAFEB", "MCUOC",
                              "WDTOINT", "SAFEB"})
        EXPECT_TRUE(init->findChild<QAbstractButton*>(QString::fromLatin1(group) + QStringLiteral(".0"))->isChecked())
            << group;
    clicks(init.get(), {"SAFEB.2", "REG.Write"}); // "B2"
    // SAFEB radio 2 on its own gives data 0x050000 at register 0x03.
    EXPECT_EQ(sentAndClear(), Words{0x43050000});
    // The "WD required" radios repeat the patterns of the "No WD" ones.
    clicks(init.get(), {"MCUOC.5", "VAUX.2", "REG.Write"});
    EXPECT_EQ(sentAndClear(), Words{0x43054006});
    clicks(init.get(), {"MCUOC.3", "REG.Write"});
    // Moving MCUOC from radio 5 to radio 3 drops 0x4000, while the VAUX and SAFEB bits stay, so
    // each group clears only its own cells.
    EXPECT_EQ(sentAndClear(), Words{0x43050006});

    auto can = open<CDorrinCan01View>();
    clicks(can.get(), {"CAN0MODE.3", "CAN1MODE.1", "REG.Write"});
    // The patterns of both CAN groups land in the one register 0x0B.
    EXPECT_EQ(sentAndClear(), Words{0x4B000206});
    auto lin = open<CDorrinLin01View>();
    clicks(lin.get(), {"LIN0SLEW.1", "LIN1MODE.1", "REG.cell.11", "REG.Write"});
    EXPECT_EQ(sentAndClear(), Words{0x4C000A02});
    auto lin23 = open<CDorrinLin23View>();
    EXPECT_EQ(lin23->Model().Spec().rows[0].Width(), 10);
    clicks(lin23.get(), {"LIN3MODE.2", "LIN2SLEW.2", "REG.Write"});
    // The LIN2/3 pattern 0x304 fits within the row's ten bits at register 0x0D.
    EXPECT_EQ(sentAndClear(), Words{0x4D000304});
}

TEST_F(DorrinViewsTest, ModeViewRadiosStartUncheckedAndItsCommandsSendFixedWords)
{
    auto view = open<CDorrinModeView>();
    // On opening no VDDON radio is checked, unlike the groups of the other views.
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(view->findChild<QAbstractButton*>(QStringLiteral("VDDON.%1").arg(i))->isChecked());
    EXPECT_EQ(view->findChild<QAbstractButton*>(QStringLiteral("VDDON.5"))->text(),
              QStringLiteral("FWU OFF, Periodic Sense ON, Periodic INT OFF, Watchdog ON"));
    clicks(view.get(), {"VDDON.5", "REG.Write"});
    // VDDON radio 5 gives its pattern 0xA8 to register 0x09.
    EXPECT_EQ(sentAndClear(), Words{0x490000A8});
    clicks(view.get(), {"VDDOFF.2", "REG.cell.0", "REG.Write", "REG.Seq"});
    // The word keeps neither the 0x80 nor the 0x08 of 0xA8, so choosing the VDDOFF radio cleared
    // the VDDON pattern; cell 0 adds 0x01.
    EXPECT_EQ(sentAndClear(), Words{0x49000071});
    clicks(view.get(), {"WAKE", "WAKE.Seq", "WDREFRESH"});
    // WAKE and WDREFRESH each send one fixed word, and WAKE.Seq adds a step without sending
    // anything.
    EXPECT_EQ(sentAndClear(), (Words{0x49000010, 0x47000000}));
    // Only Seq buttons add steps, in click order; the REG.Write at the start added none.
    EXPECT_EQ(templatea::Module().SequenceSteps(),
              (QStringList{QStringLiteral("MODE Reg Write,49000071"), QStringLiteral("Wake On Spi Write,49000010")}));
}

TEST_F(DorrinViewsTest, FlagReadsPaintTheFlagRowAndRegisterReadsTheRegisterRow)
{
    auto can = open<CDorrinCan01View>();
    clicks(can.get(), {"CAN1FLAGS.Read", "REG.Read", "CAN0FLAGS.Read"});
    // All three reads go out before any reply. The CAN1 flags read sets bit 23 beside address
    // 0x0B, the register read has neither top bit, and the CAN0 flags read sets bit 31 only.
    EXPECT_EQ(sentAndClear(), (Words{0x8B800000, 0x0B000000, 0x8B000000}));
    DeliverReply(can.get(), 0x00008001);
    DeliverReply(can.get(), 0x00001F1F);
    DeliverReply(can.get(), 0x00000002);
    // Replies are matched to the reads in the order they were sent: 0x8001 goes to row 2 (CAN1
    // flags), 0x1F1F to register row 0 and 0x0002 to row 1 (CAN0 flags).
    EXPECT_EQ(can->Model().Value(2), 0x8001u);
    EXPECT_EQ(can->Model().Value(0), 0x1F1Fu);
    EXPECT_EQ(can->Model().Value(1), 0x0002u);
    // Flag cells are the chip's: clicks do not change them.
    click(can.get(), QStringLiteral("CAN0FLAGS.cell.1"));
    // Cell 1 stays set from the 0x0002 reply in spite of the click.
    EXPECT_TRUE(set(can.get(), QStringLiteral("CAN0FLAGS.cell.1")));

    auto interrupt = open<CDorrinInterruptView>();
    clicks(interrupt.get(), {"FLAGS.Read"});
    EXPECT_EQ(sentAndClear(), Words{0x88000000});
    DeliverReply(interrupt.get(), 0xFFFFFFFF);
    // The all-ones reply is cut to the flag row's sixteen bits, and register row 0 is left alone.
    EXPECT_EQ(interrupt->Model().Value(1), 0xFFFFu);
    EXPECT_EQ(interrupt->Model().Value(0), 0u);
    EXPECT_EQ(interrupt->Form()->Cell(1, 3), nullptr); // hidden bank bits

    auto mode = open<CDorrinModeView>();
    clicks(mode.get(), {"FLAGS.Read"});
    EXPECT_EQ(sentAndClear(), Words{0x89000000});
    DeliverReply(mode.get(), 0xFFFFFFFF);
    EXPECT_EQ(mode->Model().Value(1), 0x3FFu); // ten flag cells

    auto lin = open<CDorrinLin23View>();
    clicks(lin.get(), {"FLAGS.Read"});
    EXPECT_EQ(sentAndClear(), Words{0x8D000000});
}

TEST_F(DorrinViewsTest, RamViewsEditByHexFieldAndReadIntoTheirOwnRow)
{
    auto view = open<CDorrinRamaView>();
    auto* hex = view->findChild<CHexEdit*>(QStringLiteral("HEX.edit"));
    ASSERT_NE(hex, nullptr);
    // The hex field takes six digits, which are the register's 24 data bits.
    EXPECT_EQ(hex->Limit(), 6);
    QTest::keyClicks(hex, QStringLiteral("123456"));
    clicks(view.get(), {"HEX.set", "RAM.Write"});
    // The six digits become the data under address 0x01 with the write bit.
    EXPECT_EQ(sentAndClear(), Words{0x41123456});
    DeliverReply(view.get(), 0x00123456); // the write's echo
    click(view.get(), QStringLiteral("RAM.cell.3"));
    // Bit 3 of 0x123456 is clear, so clicking cell 3 sets it, and the field follows the cells:
    // 0x123456 | 0x8 = 0x12345E.
    EXPECT_EQ(hex->text(), QStringLiteral("12345e"));

    clicks(view.get(), {"RAM.Read"});
    EXPECT_EQ(sentAndClear(), Words{0x01000000});
    DeliverReply(view.get(), 0x00ABCDEF);
    // The read reply goes into row 1 only, and row 0 keeps 0x12345E.
    EXPECT_EQ(view->Model().Value(1), 0xABCDEFu);
    EXPECT_EQ(view->Model().Value(0), 0x12345Eu);
    click(view.get(), QStringLiteral("READ.cell.0"));
    EXPECT_TRUE(set(view.get(), QStringLiteral("READ.cell.0"))); // read-only

    auto b = open<CDorrinRambView>();
    EXPECT_EQ(b->Model().Spec().hexFields[0].caption, QStringLiteral("Ram B Hex Value"));
    clicks(b.get(), {"RAM.cell.23", "RAM.Write", "RAM.Read"});
    // Cell 23 is the top data bit, so the RAM B write is address 0x02 with the write bit and data
    // 0x800000; the read is the bare address.
    EXPECT_EQ(sentAndClear(), (Words{0x42800000, 0x02000000}));
}

TEST_F(DorrinViewsTest, ReadAllFlagsReadsTheSevenBanksOneAfterTheOther)
{
    auto view = open<CDorrinReadallflagsView>();
    const Words chain = {0x8A000000, 0x89000000, 0x88000000, 0x8B000000, 0x8B800000, 0x8C000000, 0x8D000000};
    // The chip answers every word at once; bank k answers with k + 1 in every bit position it has.
    FakeHost::SetOnWord([&](std::uint32_t word) {
        for (std::size_t k = 0; k < chain.size(); ++k)
            if (chain[k] == word)
                DeliverReply(view.get(), 0xFFFF00u | std::uint32_t(k + 1));
    });
    clicks(view.get(), {"READALL"});
    EXPECT_EQ(FakeHost::Words(), chain);
    EXPECT_FALSE(view->Chaining());
    // Bank 0 keeps all 24 bits of 0xFFFF01, and bank 1's ten cells keep 0xFFFF02 & 0x3FF = 0x302.
    EXPECT_EQ(view->Model().Value(0), 0xFFFF01u);
    EXPECT_EQ(view->Model().Value(1), 0x302u); // ten cells
    // Banks 2 to 6 keep sixteen bits each: bank 3's reply 0xFFFF04 becomes 0xFF04.
    for (int k = 2; k < 7; ++k)
        EXPECT_EQ(view->Model().Value(k), 0xFF00u | std::uint32_t(k + 1)) << k;

    // A single Read paints its bank only.
    FakeHost::Reset();
    clicks(view.get(), {"CAN0.Read"});
    EXPECT_EQ(FakeHost::Words(), Words{0x8B000000});
    DeliverReply(view.get(), 0);
    EXPECT_EQ(view->Model().Value(3), 0u);
    // The zero reply clears row 3 only; row 4, the CAN1 bank at the same address, keeps 0xFF05.
    EXPECT_EQ(view->Model().Value(4), 0xFF05u);
}

TEST_F(DorrinViewsTest, ALostReplyStopsTheChainWhichGoesOnFromTheNextReadByHand)
{
    auto view = open<CDorrinReadallflagsView>();
    clicks(view.get(), {"READALL"});
    // Reply 1 answers the first bank's read, and the chain then sends the mode bank's read
    // 0x89000000.
    DeliverReply(view.get(), 1);
    EXPECT_EQ(sentAndClear(), (Words{0x8A000000, 0x89000000}));
    view->hide();
    {
        // The mode bank's reply goes to the view shown meanwhile, which paints nothing of it.
        CDorrinBaseView shown;
        DeliverReply(&shown, 2);
    }
    view->show();
    // Because its reply went elsewhere, the chain keeps waiting: Chaining stays true and the
    // interrupt read 0x88000000 is never sent.
    EXPECT_TRUE(view->Chaining());
    // The LIN0/1 read by hand goes out as 0x8C000000, and its reply carries the chain on to the
    // bank after it.
    clicks(view.get(), {"LIN01.Read"});
    DeliverReply(view.get(), 6);
    EXPECT_EQ(sentAndClear(), (Words{0x8C000000, 0x8D000000}));
    DeliverReply(view.get(), 7);
    EXPECT_FALSE(view->Chaining());
    EXPECT_EQ(view->Model().Value(5), 6u);
    EXPECT_EQ(view->Model().Value(6), 7u);
}

TEST_F(DorrinViewsTest, FusesAreReadAndWrittenThroughTheirIndex)
{
    auto view = open<CDorrinFuseView>();
    clicks(view.get(), {"FUSE5.Read"});
    // A fuse read first writes the index 5 to address 0x3B and then reads address 0x3A.
    EXPECT_EQ(sentAndClear(), (Words{0x7B000005, 0x3A000000}));
    // The select word's reply comes first, however late: it is not the fuse byte.
    DeliverReply(view.get(), 0x000000FF);
    DeliverReply(view.get(), 0x000000A5);
    // Only row 5 gets the fuse byte, and the other eight fuse rows stay zero.
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(view->Model().Value(n), n == 5 ? 0xA5u : 0u) << n;

    clicks(view.get(), {"FUSE8.cell.0", "FUSE8.cell.3", "FUSE8.Write", "FUSE8.Seq"});
    // Cells 0 and 3 make data 9. The write first sends 0x38 to address 0x38, then selects fuse 8
    // at 0x3B and writes 9 to 0x3A.
    EXPECT_EQ(sentAndClear(), (Words{0x78000038, 0x7B000008, 0x7A000009}));
    // The sequence step records only the last of the three words.
    EXPECT_EQ(templatea::Module().SequenceSteps(), QStringList{QStringLiteral("Fuse 8 Reg Write,7A000009")});

    clicks(view.get(), {"PASSCODE", "BURN", "BURN.Seq", "READFST", "BANDGAP"});
    EXPECT_EQ(sentAndClear(), (Words{0x702E64B1, 0x7800003D, 0x38000000, 0x73000040, 0x460000B8}));
    EXPECT_EQ(templatea::Module().SequenceSteps().last(), QStringLiteral("Burn Fuse,7800003D"));
    // None of those replies is a fuse byte.
    for (int i = 0; i < 6; ++i)
        DeliverReply(view.get(), 0xFF);
    // Row 8 keeps the 9 set from its cells, since none of those commands is a fuse read.
    EXPECT_EQ(view->Model().Value(8), 0x09u);
}

TEST_F(DorrinViewsTest, GotoInitAndInitAnswersTheSpeModeCodeThenWritesInit)
{
    DorrinChip chip;
    auto view = open<CDorrinInitView>();
    // Every word the view sends goes through the chip model, and the model's answer is delivered
    // straight back to the view.
    FakeHost::SetOnWord([&](std::uint32_t word) { DeliverReply(view.get(), chip.Transfer(word)); });
    // Leave init mode: INIT no longer takes writes.
    chip.SetNextCode(0x11);
    // After a read of SPE_MODE at 0x04, the secured write with 0x11 inverted (0xEE) and mode bits
    // 0 puts the chip into Reset.
    chip.Transfer(0x04000000);
    chip.Transfer(0x440000EE);
    ASSERT_EQ(chip.SpeMode(), DorrinChip::Reset);
    clicks(view.get(), {"VAUX.1", "REG.Write"});
    // Outside init mode the chip drops the INIT write, so register 0x03 stays zero.
    EXPECT_EQ(chip.Register(0x03), 0u);
    FakeHost::Reset();
    FakeHost::SetOnWord([&](std::uint32_t word) { DeliverReply(view.get(), chip.Transfer(word)); });

    chip.SetNextCode(0x5A);
    clicks(view.get(), {"GOTOINIT"});
    // GOTOINIT reads SPE_MODE. When the chip answers 0x5A, the view sends Init in bits 8-9 with
    // 0xA5, the code inverted, and then writes INIT with VAUX radio 1's data 4.
    EXPECT_EQ(FakeHost::Words(), (Words{0x04000000, 0x440001A5, 0x43000004}));
    EXPECT_EQ(chip.SpeMode(), DorrinChip::Init);
    EXPECT_EQ(chip.Register(0x03), 0x000004u);
    // The SPE_MODE reply painted nothing into the INIT cells.
    EXPECT_EQ(view->Model().Value(0), 0x000004u);

    // A reply to something else never triggers the secured write.
    FakeHost::Reset();
    // With the send failing, the later 0x5A reply starts no secured write, and only the SPE_MODE
    // read is recorded.
    FakeHost::SetResult(false);
    clicks(view.get(), {"GOTOINIT"});
    FakeHost::SetResult(true);
    DeliverReply(view.get(), 0x5A);
    EXPECT_EQ(FakeHost::Words(), Words{0x04000000});
}

TEST_F(DorrinViewsTest, EveryViewSurvivesAnyPressesAndRepliesInAnyOrder)
{
    RecordingNotifier notifier; // file dialogs of the sequence view are cancelled
    ScopedNotifier scoped(&notifier);
    // The seed is fixed, so every run presses and answers the same way and a failure repeats.
    std::mt19937 random(15);
    for (const templatea::GroupEntry& group : dorrin::Groups()) {
        // Each registered group's view is created from its class, then initialised and shown
        // before the random steps.
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(group.viewClass, nullptr));
        ASSERT_NE(view, nullptr) << group.name;
        view->InitialUpdate();
        view->show();
        std::vector<QWidget*> targets;
        for (QAbstractButton* b : view->findChildren<QAbstractButton*>())
            targets.push_back(b);
        for (CColorStatic* c : view->findChildren<CColorStatic*>())
            targets.push_back(c);
        for (int step = 0; step < 200; ++step) {
            // Kind 0 is a click and kind 1 changes the send result; kinds 2 and 3 both deliver a
            // reply, so about half the steps are replies.
            const int what = int(random() % 4);
            if (what == 0 && !targets.empty()) {
                QWidget* w = targets[random() % targets.size()];
                // The press lands three pixels from the left edge, halfway down, so it falls
                // inside even narrow buttons and cells.
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, w->height() / 2));
            } else if (what == 1) {
                // Sends succeed only while the host has codes, and then two times in three.
                FakeHost::SetResult(!FakeHost::Codes().empty() && random() % 3 != 0);
            } else {
                // Replies of any length, status packets and records, with or without a read waiting.
                BitVector bits(144);
                for (auto& b : bits)
                    b = std::uint8_t(random() & 1u);
                // The bit counts are none, a value with only bits from 16 up set, 8, 32, 144, and
                // 255, which is more than the 144 bits passed.
                const WPARAM count = std::array<WPARAM, 6>{0, 5u << 16, 8, 32, 144, 0xFF}[random() % 6];
                SendMessageData(view.get(), WM_SPI_DATA, count, bits.data(), bits.size());
            }
        }
        // A run the presses started ends before the view is checked.
        if (auto* sequence = qobject_cast<CDorrinSequenceView*>(view.get()))
            sequence->Panel()->Shutdown();
        FakeHost::Reset();
        // Afterwards a read still paints its own reply into its own row.
        auto* rows = qobject_cast<CDorrinBaseView*>(view.get());
        ASSERT_NE(rows, nullptr);
        rows->hide();
        {
            // Whatever was still owed is answered while another view is shown.
            CDorrinBaseView shown;
            // Each owed reply goes to a different view, so none of them is painted into the rows
            // checked below.
            while (FakeWire::Owed() > 0)
                DeliverReply(&shown, 0);
        }
        rows->show();
        const regrows::RowModel& model = rows->Model();
        for (int r = 0; r < model.RowCount(); ++r) {
            if (model.ReadWords(r).empty())
                continue;
            // ReadRow may send select words before the read. Each of them gets a zero reply, and
            // only the last reply is the row's value.
            rows->ReadRow(r);
            for (std::size_t i = 1; i < model.ReadWords(r).size(); ++i)
                DeliverReply(rows, 0); // select words first
            DeliverReply(rows, 0x00A5A5A5);
            const int target = model.PaintTarget(r);
            // The value lands in the row that PaintTarget names, cut to that row's mask; in a row
            // of ten cells 0xA5A5A5 becomes 0x1A5.
            EXPECT_EQ(model.Value(target), 0x00A5A5A5u & model.Spec().rows[target].Mask()) << group.name << " " << r;
        }
        // Once every read has its reply, no reply is left outstanding on the view.
        EXPECT_FALSE(rows->ReplyPending()) << group.name;
    }
}

} // namespace
