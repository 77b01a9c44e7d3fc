// The register-table views of the three builds, driven through their widgets with a fake host,
// and round trips through the chip model.

#include "FakeWire.h"
#include "FakeHost.h"

#include "CColorStatic.h"
#include "CIstrelChanConfig.h"
#include "CIstrelDiagConfig.h"
#include "CIstrelIoConfig.h"
#include "CIstrelMainConfig.h"
#include "CMicrocodeBaseView.h"
#include "CPallixChanConfig.h"
#include "CPallixDataRam.h"
#include "CPallixDiagConfig.h"
#include "CPallixIoConfig.h"
#include "CPallixMainConfig.h"
#include "CPallixMicroCode.h"
#include "CQuarrowChanConfig.h"
#include "CQuarrowDiagConfig.h"
#include "CQuarrowIoConfig.h"
#include "CQuarrowMainConfig.h"
#include "MicrocodeChip.h"
#include "MicrocodeModule.h"
#include "TestEnvironment.h"
#include "WidgetDriver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// SetUp resets the environment, the fake host and the module, then initialises the module with
// this fixture's window and FakeHost::Send, so every frame a view sends is recorded by FakeHost.
// TearDown resets again so recorded frames, host results and module state do not carry into the
// next test.
class MicrocodeViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        FakeHost::Reset();
        microcode::Module().Reset();
        microcode::MicrocodeModule::Init(&host, &FakeHost::Send);
    }
    void TearDown() override
    {
        FakeHost::Reset();
        microcode::Module().Reset();
    }

public:
    // Public: the tests' case tables take its address.
    template <class View>
    std::unique_ptr<CMicrocodeBaseView> open()
    {
        // Same steps as the host: construct, InitialUpdate to fill combos and cells, then show.
        // Messages the show sends stay in host.messages, which FramesOfWriteAndRead counts.
        auto view = std::make_unique<View>();
        view->InitialUpdate();
        view->show();
        return view;
    }

    FakeHostWindow host;
};

// Prefers a QLineEdit whose object name is the id and otherwise reads the QLabel child with that
// id.
QString text(QWidget* view, int id)
{
    if (auto* edit = view->findChild<QLineEdit*>(QString::number(id)))
        return edit->text();
    return child<QLabel>(view, id)->text();
}

// Sets the cells (first id = bit 0) to `value` by clicking those that differ.
void clickValue(QWidget* view, int firstCell, std::uint16_t value)
{
    // Compares each cell with its bit of value and clicks only the mismatches, since a click
    // toggles a cell. For example, value 0x0100 clicks only firstCell + 8 when all cells start
    // clear.
    for (int bit = 0; bit < 16; ++bit) {
        CColorStatic* cell = child<CColorStatic>(view, firstCell + bit);
        if (cell->IsSet() != (((value >> bit) & 1) != 0))
            QTest::mouseClick(cell, Qt::LeftButton);
    }
}

// Builds a 144-entry bit vector, fills its low `bits` entries (32 at most) least significant bit
// first from value, and passes bits as the WPARAM count. Calling it with bits 0 produces a count-0
// message.
void deliver(QObject* view, std::uint32_t value, int bits)
{
    BitVector reply(144, 0);
    for (int i = 0; i < bits && i < 32; ++i)
        reply[std::size_t(i)] = (value >> i) & 1u;
    FakeWire::Deliver(view, WPARAM(bits), reply.data(), reply.size());
}

// Turns the recorded frames into (word, code) pairs, so a whole sequence can be compared with one
// EXPECT_EQ.
std::vector<std::pair<std::uint32_t, WordCode>> frames()
{
    std::vector<std::pair<std::uint32_t, WordCode>> out;
    for (const auto& f : FakeHost::SentFrames())
        out.emplace_back(FakeHost::WordOf(f.bits), f.code);
    return out;
}
} // namespace

TEST_F(MicrocodeViews, ChannelViewsOpenOnChannelOneAndMoveWithTheRadios)
{
    struct Row
    {
        const char* what;
        std::unique_ptr<CMicrocodeBaseView> (MicrocodeViews::*make)();
        // Widget ids of the register combo, the address field and the bit-0 cell; radios lists one
        // button per channel, three for Pallix and two for the others.
        int combo, address, firstCell;
        std::vector<int> radios;
        const char* firstLabel;
    } rows[] = {
        {"Pallix", &MicrocodeViews::open<CPallixChanConfig>, 1017, 1039, 1001, {1018, 1019, 1020}, "checksum failure"},
        {"Quarrow", &MicrocodeViews::open<CQuarrowChanConfig>, 1018, 1040, 1001, {1019, 1020}, "checksum failure"},
        {"Istrel", &MicrocodeViews::open<CIstrelChanConfig>, 1018, 1040, 1001, {1019, 1020}, "checksum failure"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto view = (this->*r.make)();
        // A fresh view opens on the first register at 0x100 with channel one checked, and value
        // label 1094 reads 0x0000.
        EXPECT_EQ(child<QComboBox>(view.get(), r.combo)->currentText(), QStringLiteral("flash enable"));
        EXPECT_EQ(text(view.get(), r.address), QStringLiteral("0x100"));
        EXPECT_TRUE(child<QRadioButton>(view.get(), r.radios.front())->isChecked());
        EXPECT_EQ(child<CColorStatic>(view.get(), r.firstCell)->GetWindowText(), QLatin1String(r.firstLabel));
        EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x0000"));

        // The last channel: selection and radio agree on the address.
        const int last = int(r.radios.size());
        choose(view.get(), r.combo, QStringLiteral("code width"));
        click(view.get(), r.radios.back());
        const int base = 0x100 + 0x20 * (last - 1);
        EXPECT_EQ(text(view.get(), r.address), QString::asprintf("0x%X", base + 7));
        choose(view.get(), r.combo, QStringLiteral("checksum h"));
        EXPECT_EQ(text(view.get(), r.address), QString::asprintf("0x%X", base + 8));

        // A radio click moves the address and leaves the cells alone.
        QTest::mouseClick(child<CColorStatic>(view.get(), r.firstCell + 3), Qt::LeftButton);
        // Back on channel one with checksum h still selected, the address is 0x100 + 8 = 0x108.
        // Cell 3 stays set, so the label reads 0x0008 = 1 << 3, and no frame is sent because
        // neither Read nor Write was clicked.
        click(view.get(), r.radios.front());
        EXPECT_EQ(text(view.get(), r.address), QStringLiteral("0x108"));
        EXPECT_TRUE(child<CColorStatic>(view.get(), r.firstCell + 3)->IsSet());
        EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x0008"));
        EXPECT_TRUE(FakeHost::SentFrames().empty());
    }
}

TEST_F(MicrocodeViews, FramesOfWriteAndRead)
{
    // 1022 is Write and 1021 is Read in these views. The Pallix channel view writes, moves to
    // channel two (1019) and reads; Quarrow moves to channel two and reads.
    auto chan = open<CPallixChanConfig>();
    click(chan.get(), 1022); // nothing set: the command word and a zero data half
    click(chan.get(), 1019);
    click(chan.get(), 1021);
    auto quarrow = open<CQuarrowChanConfig>();
    click(quarrow.get(), 1020);
    choose(quarrow.get(), 1018, QStringLiteral("rxtx cr config"));
    // 0x132 = 0x120, channel two's base, plus 0x12, the offset of rxtx cr config, the last row of
    // the Quarrow channel table.
    EXPECT_EQ(text(quarrow.get(), 1040), QStringLiteral("0x132"));
    click(quarrow.get(), 1021);
    auto main = open<CPallixMainConfig>();
    choose(main.get(), 1017, QStringLiteral("Selection Register"));
    EXPECT_EQ(text(main.get(), 1039), QStringLiteral("0x3FF"));
    // Two writes to the selection register at 0x3FF. The last two expected words end in 0x0100 and
    // 0x0001, the cell values written.
    clickValue(main.get(), 1023, 0x0100);
    click(main.get(), 1022);
    clickValue(main.get(), 1023, 0x0001);
    click(main.get(), 1022);

    // One frame per Read or Write click, in click order (write, read, read, write, write), each
    // sent with code 32.
    const std::vector<std::pair<std::uint32_t, WordCode>> expected = {
        {0x20010000, 32}, {0xA4010000, 32}, {0xA6410000, 32}, {0x7FE10100, 32}, {0x7FE10001, 32}};
    EXPECT_EQ(frames(), expected);
    // Every show asks the host for 32-bit frames of SPI type 2; hiding asks nothing.
    main->hide();
    main->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.messages.size(), 4u);
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.message, WM_SET_WORD_FORMAT);
        EXPECT_EQ(m.wParam, 32u);
        EXPECT_EQ(m.lParam, 1);
    }
}

TEST_F(MicrocodeViews, CellsClearAllAndSelectionKeepTheLabelTrue)
{
    auto view = open<CQuarrowMainConfig>();
    // Quarrow main has 24 entries and opens at 0x1C0. Cells 1023..1038 are bits 0..15, so clicking
    // bit 15 and bit 0 gives the label 0x8001.
    EXPECT_EQ(child<QComboBox>(view.get(), 1018)->count(), 24);
    EXPECT_EQ(text(view.get(), 1040), QStringLiteral("0x1C0"));
    EXPECT_EQ(child<CColorStatic>(view.get(), 1023)->GetWindowText(), QStringLiteral("ck_per"));
    CColorStatic* bit15 = child<CColorStatic>(view.get(), 1038);
    QTest::mouseClick(bit15, Qt::LeftButton);
    QTest::mouseClick(child<CColorStatic>(view.get(), 1023), Qt::LeftButton);
    EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x8001"));
    // A read-only cell neither toggles nor changes the label.
    bit15->SetReadOnly(true);
    QTest::mouseClick(bit15, Qt::LeftButton);
    EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x8001"));
    bit15->SetReadOnly(false);
    click(view.get(), 1082);
    EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x0000"));
    EXPECT_FALSE(bit15->IsSet());

    // Selecting another register clears its cells, and the label shows them.
    clickValue(view.get(), 1023, 0x00F0);
    EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x00F0"));
    // Choosing PLL Config (0x1C6) clears the cells set to 0x00F0, and selecting sends no frame.
    choose(view.get(), 1018, QStringLiteral("PLL Config"));
    EXPECT_EQ(text(view.get(), 1040), QStringLiteral("0x1C6"));
    EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x0000"));
    EXPECT_EQ(child<CColorStatic>(view.get(), 1024)->GetWindowText(), QStringLiteral("PLL spread disable"));
    EXPECT_EQ(view->CellWord(), 0);
    EXPECT_TRUE(FakeHost::SentFrames().empty());
}

TEST_F(MicrocodeViews, RepliesPaintOnlyTheReadsOwnAnswer)
{
    auto view = open<CPallixIoConfig>();
    // Pallix IO's first register is 0x154.
    EXPECT_EQ(text(view.get(), 1039), QStringLiteral("0x154"));
    // A count-0 message (firmware record, status packet) does not end the read.
    click(view.get(), 1021);
    // A raw WM_SPI_DATA message with a 4-byte payload, followed by a count-0 delivery; neither
    // ends the pending read, so the next 32-bit reply paints its low 16 bits, 0x1234.
    SendMessageData(view.get(), WM_SPI_DATA, 0x20000, "\x85\x02\0\0", 4);
    deliver(view.get(), 0, 0);
    EXPECT_EQ(view->CellWord(), 0);
    deliver(view.get(), 0xAAA81234, 32);
    EXPECT_EQ(view->CellWord(), 0x1234);
    EXPECT_EQ(text(view.get(), 1094), QStringLiteral("0x1234"));
    // A reply to no frame of the view is neither painted nor judged.
    deliver(view.get(), 0xAAA85555, 32);
    EXPECT_EQ(view->CellWord(), 0x1234);
    EXPECT_FALSE(view->Replies().SpiError());

    // Write, then Read before the write's reply: the first reply answers the write.
    click(view.get(), 1022);
    click(view.get(), 1021);
    deliver(view.get(), 0xAAA8AAA8, 32);
    EXPECT_EQ(view->CellWord(), 0x1234);
    EXPECT_FALSE(view->Replies().SpiError());
    deliver(view.get(), 0xAAA80F0F, 32);
    EXPECT_EQ(view->CellWord(), 0x0F0F);

    // Read, then Write: the read's reply is no longer painted.
    click(view.get(), 1021);
    click(view.get(), 1022);
    deliver(view.get(), 0xAAA80001, 32);
    deliver(view.get(), 0xAAA8AAA8, 32);
    EXPECT_EQ(view->CellWord(), 0x0F0F);

    // A read is over when its view is hidden.
    click(view.get(), 1021);
    view->hide();
    deliver(view.get(), 0xAAA80002, 32);
    view->show();
    EXPECT_EQ(view->CellWord(), 0x0F0F);

    // A read that could not be sent leaves nothing pending.
    FakeHost::SetResult(false);
    click(view.get(), 1021);
    EXPECT_FALSE(view->Replies().ReadPending());
    deliver(view.get(), 0xAAA80003, 32);
    EXPECT_EQ(view->CellWord(), 0x0F0F);
}

// The dongle answers the frames of every view of the plug-in in one order: a view shown after
// another paints no reply to a frame that the other view sent.
TEST_F(MicrocodeViews, AReadPaintsNoReplyOwedToAViewShownBefore)
{
    const std::pair<const char*, int> before[] = {{"a write", 1022}, {"a read", 1021}};
    // The IO view's frame, a write or a read, still owes a reply when the main view opens. Main's
    // first reply goes to that frame, leaving main's read pending until the second reply paints
    // 0x0F0F, and the IO view stays at 0.
    for (const auto& [what, button] : before) {
        SCOPED_TRACE(what);
        auto io = open<CPallixIoConfig>();
        click(io.get(), button); // its reply is still due when the user moves on
        io->hide();
        auto main = open<CPallixMainConfig>();
        ASSERT_EQ(main->CellWord(), 0);
        click(main.get(), 1021);
        deliver(main.get(), 0xAAA81234, 32);
        EXPECT_EQ(main->CellWord(), 0);
        EXPECT_TRUE(main->Replies().ReadPending());
        deliver(main.get(), 0xAAA80F0F, 32);
        EXPECT_EQ(main->CellWord(), 0x0F0F);
        EXPECT_EQ(io->CellWord(), 0);
    }
}

TEST_F(MicrocodeViews, MarkerRowsAreDecidedWhenTheViewFirstOpens)
{
    // Marker rows are fixed on a view's first InitialUpdate. Writing PallixTM and calling
    // InitialUpdate again keeps 26 entries, while a newly opened view has 28, with Test Reg1 at 25
    // and Selection Register at 27.
    auto plain = open<CPallixMainConfig>();
    EXPECT_EQ(child<QComboBox>(plain.get(), 1017)->count(), 26);
    // The temporary QFile creates an empty marker file and closes it at the end of the statement.
    QFile(TestEnvironment::driveC() + QStringLiteral("/PallixTM.txt")).open(QIODevice::WriteOnly);
    plain->InitialUpdate();
    EXPECT_EQ(child<QComboBox>(plain.get(), 1017)->count(), 26);
    auto test = open<CPallixMainConfig>();
    auto* combo = child<QComboBox>(test.get(), 1017);
    ASSERT_EQ(combo->count(), 28);
    EXPECT_EQ(combo->itemText(25), QStringLiteral("Test Reg1"));
    EXPECT_EQ(combo->itemText(27), QStringLiteral("Selection Register"));
    choose(test.get(), 1017, QStringLiteral("Test Reg1"));
    EXPECT_EQ(text(test.get(), 1039), QStringLiteral("0x1BD"));

    // Istrel IO grows from 44 to 46 rows once Corvane.txt exists. Istrel main has 26 rows once
    // IstrelTM.txt is added, and the diagnosis view stays at 44.
    auto istrelIo = open<CIstrelIoConfig>();
    EXPECT_EQ(child<QComboBox>(istrelIo.get(), 1018)->count(), 44);
    QFile(TestEnvironment::driveC() + QStringLiteral("/Corvane.txt")).open(QIODevice::WriteOnly);
    auto corvaneIo = open<CIstrelIoConfig>();
    EXPECT_EQ(child<QComboBox>(corvaneIo.get(), 1018)->count(), 46);
    QFile(TestEnvironment::driveC() + QStringLiteral("/IstrelTM.txt")).open(QIODevice::WriteOnly);
    auto istrelMain = open<CIstrelMainConfig>();
    EXPECT_EQ(child<QComboBox>(istrelMain.get(), 1018)->count(), 26);
    // The temporary view from open() lives until the end of the full expression, after its combo
    // count has been read.
    EXPECT_EQ(child<QComboBox>(open<CIstrelDiagConfig>().get(), 1018)->count(), 44);
}

TEST_F(MicrocodeViews, DownloadAndDataRamViewsHaveNoCells)
{
    auto code = open<CPallixMicroCode>();
    auto ram = open<CPallixDataRam>();
    // 705 and 706 are the form ids expected for the download and data RAM views.
    EXPECT_EQ(code->FormId(), 705);
    EXPECT_EQ(ram->FormId(), 706);
    // No cells: replies and sends are safe all the same.
    EXPECT_TRUE(code->SendWord(0x7FE1));
    deliver(code.get(), 0xAAA8, 16);
    EXPECT_FALSE(code->Replies().SpiError());
    EXPECT_EQ(code->CellWord(), 0);
    EXPECT_TRUE(code->ReadRegister());
    deliver(code.get(), 0xAAA81234, 32);
    EXPECT_EQ(code->CellWord(), 0);
}

TEST_F(MicrocodeViews, EveryRegisterOfEveryViewRoundTripsThroughTheChip)
{
    // The fake host hands each frame to the chip and its answer straight back to the view.
    struct Row
    {
        const char* what;
        std::unique_ptr<CMicrocodeBaseView> (MicrocodeViews::*make)();
        MicrocodeChip::Variant variant;
        int combo, firstCell;
        std::vector<int> radios;
    } rows[] = {
        {"Pallix channel", &MicrocodeViews::open<CPallixChanConfig>, MicrocodeChip::Pallix(), 1017, 1001, {1018, 1019, 1020}},
        {"Pallix main", &MicrocodeViews::open<CPallixMainConfig>, MicrocodeChip::Pallix(), 1017, 1023, {}},
        {"Pallix IO", &MicrocodeViews::open<CPallixIoConfig>, MicrocodeChip::Pallix(), 1017, 1023, {}},
        {"Pallix diagnosis", &MicrocodeViews::open<CPallixDiagConfig>, MicrocodeChip::Pallix(), 1017, 1023, {}},
        {"Quarrow channel", &MicrocodeViews::open<CQuarrowChanConfig>, MicrocodeChip::TwoChannel(), 1018, 1001, {1019, 1020}},
        {"Quarrow main", &MicrocodeViews::open<CQuarrowMainConfig>, MicrocodeChip::TwoChannel(), 1018, 1023, {}},
        {"Quarrow IO", &MicrocodeViews::open<CQuarrowIoConfig>, MicrocodeChip::TwoChannel(), 1018, 1023, {}},
        {"Quarrow diagnosis", &MicrocodeViews::open<CQuarrowDiagConfig>, MicrocodeChip::TwoChannel(), 1018, 1023, {}},
        {"Istrel channel", &MicrocodeViews::open<CIstrelChanConfig>, MicrocodeChip::TwoChannel(), 1018, 1001, {1019, 1020}},
        {"Istrel main", &MicrocodeViews::open<CIstrelMainConfig>, MicrocodeChip::TwoChannel(), 1018, 1023, {}},
        {"Istrel IO", &MicrocodeViews::open<CIstrelIoConfig>, MicrocodeChip::TwoChannel(), 1018, 1023, {}},
        {"Istrel diagnosis", &MicrocodeViews::open<CIstrelDiagConfig>, MicrocodeChip::TwoChannel(), 1018, 1023, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MicrocodeChip chip(r.variant);
        auto view = (this->*r.make)();
        CMicrocodeBaseView* v = view.get();
        // Each sent word goes to the chip, and the chip's answer comes straight back as a 32-bit
        // reply, so every Write or Read finishes inside its click. The lambda captures chip and v
        // by reference, so it is cleared with SetOnWord(nullptr) before both go out of scope.
        FakeHost::SetOnWord([&](std::uint32_t word) { deliver(v, chip.Transfer(word, 32), 32); });
        auto* combo = child<QComboBox>(v, r.combo);
        // A table without radios runs one pass with id 0, which the check below skips, so no radio
        // is clicked.
        const std::vector<int> channels = r.radios.empty() ? std::vector<int>{0} : r.radios;
        for (int c = 0; c < int(channels.size()); ++c) {
            if (channels[std::size_t(c)])
                click(v, channels[std::size_t(c)]);
            for (int entry = 0; entry < combo->count(); ++entry) {
                combo->setCurrentIndex(entry);
                // setCurrentIndex does not emit QComboBox::activated, which is a user-interaction
                // signal, so the test emits it by hand to make the view select the register.
                Q_EMIT combo->activated(entry);
                // The value varies with entry and channel, so a write landing on the wrong
                // register would show. For example, entry 2 on channel 1 gives 0x8001 ^ 0x0202 ^
                // 0x0010 = 0x8213.
                const auto value = std::uint16_t(0x8001 ^ (entry * 0x0101) ^ (c << 4));
                clickValue(v, r.firstCell, value);
                click(v, 1022);
                ASSERT_EQ(chip.Register(v->RegisterAddress()), value) << combo->itemText(entry).toStdString();
                // Clear All is 1074 in the Pallix views, which use combo 1017, and 1082 in the
                // others.
                click(v, r.combo == 1017 ? 1074 : 1082); // Clear All
                ASSERT_EQ(v->CellWord(), 0);
                // The read must bring back from the chip the value the write stored, and the label
                // shows it in 0x%04X form.
                click(v, 1021);
                ASSERT_EQ(v->CellWord(), value) << combo->itemText(entry).toStdString();
                EXPECT_EQ(text(v, 1094), QString::asprintf("0x%04X", unsigned(value)));
            }
        }
        FakeHost::SetOnWord(nullptr);
        // SpiError must stay false after every register of every channel has been written and read
        // back.
        EXPECT_FALSE(v->Replies().SpiError());
    }
}
