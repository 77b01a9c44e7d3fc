// The daisy-chain view: the chained transfer SEND builds, the rows each reply paints, the
// list, link, copy and length controls, and chains on dongles that cannot carry them.

#include "CJorvaneDaisyChainView.h"
#include "CRegisterForm.h"
#include "Gate24Frame.h"
#include "GateHost.h"
#include "JorvaneChip.h"
#include "TestHelpers.h"
#include "ViewTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {
// Object name of a device's group box and the prefix of its controls, e.g. dev(3) gives "DEV3".
QString dev(int device) { return QStringLiteral("DEV%1").arg(device); }

// Maps a chain length to its radio index: 2, 3 and 4 give 0, 1 and 2, and 6 gives 3; callers pass
// only those four lengths.
void setDevices(QWidget* view, int n) { press(view, QStringLiteral("Devices.%1").arg(n == 6 ? 3 : n - 2)); }
// The Operation radios of a device: index 0 reads and index 1 writes.
void setWrite(QWidget* view, int device, bool write)
{
    press(view, QStringLiteral("DEV%1.Operation.%2").arg(device).arg(write ? 1 : 0));
}
void chooseRegister(QWidget* view, int device, const char* name)
{
    choose(view, dev(device) + QStringLiteral(".Register"), QString::fromLatin1(name));
}
// Qualified with :: so that it calls the shared helper taking the device's name instead of calling
// itself.
void setCells(QWidget* view, int device, std::uint32_t value) { ::setCells(view, dev(device), value); }
// Uses isVisibleTo(view) so the answer holds whether or not the view is on screen; a missing box
// counts as hidden.
bool rowShown(QWidget* view, int device)
{
    auto* box = view->findChild<QGroupBox*>(dev(device));
    return box && box->isVisibleTo(view);
}
} // namespace

// Each test gets a fresh view, created only after Gate24Fixture::SetUp has linked the module to
// the recording host; InitialUpdate builds the controls before any test touches them.
class DaisyChainViewTest : public Gate24Fixture
{
protected:
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        view = std::make_unique<CJorvaneDaisyChainView>();
        view->InitialUpdate();
    }
    // The view is destroyed first, while the module is still linked, and only then does the
    // fixture reset the host and module.
    void TearDown() override
    {
        view.reset();
        Gate24Fixture::TearDown();
    }
    QWidget* v() const { return view.get(); }

    std::unique_ptr<CJorvaneDaisyChainView> view;
};

TEST_F(DaisyChainViewTest, TheDefaultChainOfThreeReadsOperatingModeOneOnEveryDevice)
{
    EXPECT_EQ(view->ChainLength(), 3);
    EXPECT_TRUE(rowShown(v(), 3));
    EXPECT_FALSE(rowShown(v(), 4));
    EXPECT_TRUE(view->findChild<QCheckBox*>(QStringLiteral("LinkAll"))->isChecked());
    EXPECT_EQ(list(v(), QStringLiteral("DEV6.Register"))->currentText(), QStringLiteral("Operating Mode 1"));
    // All 21 registers of the list are offered to every device.
    EXPECT_EQ(list(v(), QStringLiteral("DEV1.Register"))->count(), 21);
    EXPECT_EQ(cell(v(), dev(1), 0)->GetWindowText(), QStringLiteral("\r\nOCSNS"));

    click(v(), QStringLiteral("SEND"));
    // One transfer of 72 = 3 × 24 bits; each frame is word 0x000000 (read, register 0) with its
    // CRC 0x69 in the low byte.
    EXPECT_EQ(GateHost::Transfers(), (std::vector<GateHost::Transfer>{{72, {0x000069, 0x000069, 0x000069}}}));
}

TEST_F(DaisyChainViewTest, AnAdcRequestReadsItsChannelWhateverTheCellsAndWritesTheCells)
{
    // LinkAll starts checked, so one press unlinks it.
    press(v(), QStringLiteral("LinkAll")); // unlinked: device 2 alone changes
    chooseRegister(v(), 2, "Req ADC (VCC)");
    // DeviceAddress counts from 0, so index 1 is device 2.
    EXPECT_EQ(view->DeviceAddress(1), 0x400000u);
    EXPECT_EQ(cell(v(), dev(2), 0)->GetWindowText(), QStringLiteral("ADCVAL\r\n[0]"));
    setCells(v(), 2, 0x0F5);
    // The read goes out as 0x400200: the VCC channel 0x200 in the data bits, not the cells 0x0F5.
    // The write then sends 0x800000 | 0x400000 | (0x0F5 << 8) = 0xC0F500.
    click(v(), QStringLiteral("SEND"));
    setWrite(v(), 2, true);
    click(v(), QStringLiteral("SEND"));
    const auto sent = GateHost::Transfers();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].frames[1], gate24::WithCrc(0x400200));
    EXPECT_EQ(sent[0].frames[1], 0x4002A3u);
    EXPECT_EQ(sent[1].frames[1], gate24::WithCrc(0xC0F500));
    EXPECT_EQ(sent[1].frames[0], 0x000069u) << "device 1 still reads";
}

TEST_F(DaisyChainViewTest, TheCrcErrorBoxNeedsTheMarkerAndOnlyBreaksDeviceTwoOfAChainOfThree)
{
    // The box stays hidden until the marker file exists, so a second view is built after the
    // marker is created.
    EXPECT_FALSE(view->findChild<QCheckBox*>(QStringLiteral("CrcError"))->isVisibleTo(v()));
    createMarker(QStringLiteral("TestMode/JorvaneTM.txt"));
    CJorvaneDaisyChainView marked;
    marked.InitialUpdate();
    auto* box = marked.findChild<QCheckBox*>(QStringLiteral("CrcError"));
    ASSERT_TRUE(box->isVisibleTo(&marked));
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(marked.CrcErrorDevice2());

    struct Row
    {
        int devices;
        std::vector<std::uint32_t> frames;
    } rows[] = {
        {2, {0x000069, 0x000069}},
        {3, {0x000069, 0x000000, 0x000069}},
        {4, std::vector<std::uint32_t>(4, 0x000069)},
        {6, std::vector<std::uint32_t>(6, 0x000069)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.devices);
        // Reset between rows so that Transfers() holds only this row's SEND.
        GateHost::Reset();
        setDevices(&marked, r.devices);
        click(&marked, QStringLiteral("SEND"));
        // Only in the chain of three is device 2's CRC byte sent as 0, turning 0x000069 into
        // 0x000000.
        EXPECT_EQ(GateHost::Transfers(), (std::vector<GateHost::Transfer>{{24 * r.devices, r.frames}}));
    }
    box->click();
    EXPECT_FALSE(marked.CrcErrorDevice2());
}

TEST_F(DaisyChainViewTest, AReplyPaintsTheReadingDevicesTheChainReachedAndNothingIsRepeated)
{
    setDevices(v(), 2);
    for (int d = 1; d <= 6; ++d)
        setCells(v(), d, 0x001);
    setWrite(v(), 2, true);
    click(v(), QStringLiteral("SEND"));
    // The length changes before the reply comes: the reply is painted as its SEND asked.
    setDevices(v(), 6);
    // The reply is 48 bits, for the chain of two that SEND asked for. Device 1 takes the data bits
    // 17..8 of 0x011100, which is 0x111.
    DeliverFrames(v(), {0x011100, 0x022200, 0x033300, 0x044400, 0x055500, 0x066600}, 48);
    EXPECT_EQ(cells(v(), dev(1)), 0x111u);
    EXPECT_EQ(cells(v(), dev(2)), 0x001u) << "a writing device keeps its cells";
    for (int d = 3; d <= 6; ++d)
        EXPECT_EQ(cells(v(), dev(d)), 0x001u) << "beyond the chain of two: " << d;
    EXPECT_EQ(GateHost::Transfers().size(), 1u) << "no frame is repeated";

    // Status packets, the record and stray replies paint nothing.
    DeliverStatus(v(), 5, 0, 0);
    DeliverRecord(v(), 5, 5, 0);
    DeliverFrames(v(), {0x3FF00, 0x3FF00});
    EXPECT_EQ(cells(v(), dev(1)), 0x111u);

    // A chain of six: every reading device.
    click(v(), QStringLiteral("SEND"));
    DeliverFrames(v(), {0x011100, 0x022200, 0x033300, 0x044400, 0x055500, 0x066600});
    EXPECT_EQ(cells(v(), dev(1)), 0x111u);
    EXPECT_EQ(cells(v(), dev(2)), 0x001u);
    EXPECT_EQ(cells(v(), dev(3)), 0x333u);
    EXPECT_EQ(cells(v(), dev(6)), 0x266u);
}

TEST_F(DaisyChainViewTest, LinkCopyClearAndSetAllActOnEveryDeviceShownOrNot)
{
    setDevices(v(), 2);
    EXPECT_FALSE(rowShown(v(), 3));
    for (int d = 1; d <= 6; ++d)
        setCells(v(), d, 0x3FF);
    // Linked: device 1's register goes to all six, which are renamed and cleared.
    chooseRegister(v(), 1, "Status 2");
    for (int d = 1; d <= 6; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(list(v(), dev(d) + QStringLiteral(".Register"))->currentText(), QStringLiteral("Status 2"));
        EXPECT_EQ(cell(v(), dev(d), 1)->GetWindowText(), QStringLiteral("VREF\r\nUV"));
        EXPECT_EQ(cells(v(), dev(d)), 0u);
        EXPECT_EQ(view->DeviceAddress(d - 1), 0x300000u);
    }
    // Unlinked, devices go their own way; linking again takes device 1's register.
    press(v(), QStringLiteral("LinkAll"));
    chooseRegister(v(), 3, "Operating Mode 2");
    EXPECT_EQ(cell(v(), dev(3), 2)->GetWindowText(), QStringLiteral("\r\nCONFIG EN"));
    EXPECT_EQ(cell(v(), dev(3), 0)->GetWindowText(), QStringLiteral("\r\n-"));
    chooseRegister(v(), 1, "Configuration 3");
    EXPECT_EQ(list(v(), QStringLiteral("DEV3.Register"))->currentText(), QStringLiteral("Operating Mode 2"));
    EXPECT_EQ(cell(v(), dev(1), 6)->GetWindowText(), QStringLiteral("SEGDRV\r\nDLY\r\n[0]"));
    setCells(v(), 3, 0x00F);
    press(v(), QStringLiteral("LinkAll"));
    EXPECT_EQ(list(v(), QStringLiteral("DEV3.Register"))->currentText(), QStringLiteral("Configuration 3"));
    EXPECT_EQ(cells(v(), dev(3)), 0u);

    // Copy Device 1 reaches the hidden rows too.
    setCells(v(), 1, 0x2A5);
    // Copies device 1's cells to devices 2–6 even when their rows are hidden.
    click(v(), QStringLiteral("CopyDevice1"));
    for (int d = 2; d <= 6; ++d)
        EXPECT_EQ(cells(v(), dev(d)), 0x2A5u) << d;
    click(v(), QStringLiteral("ClearAllBits"));
    for (int d = 1; d <= 6; ++d)
        EXPECT_EQ(cells(v(), dev(d)), 0u) << d;

    click(v(), QStringLiteral("SetAllToWrite"));
    setDevices(v(), 4);
    click(v(), QStringLiteral("SEND"));
    click(v(), QStringLiteral("SetAllToRead"));
    click(v(), QStringLiteral("SEND"));
    const auto sent = GateHost::Transfers();
    ASSERT_EQ(sent.size(), 2u);
    // All devices write Configuration 3 with cleared cells: write bit 0x800000 | address 0x100000
    // = 0x900000. The read that follows sends 0x100000, and both transfers carry code 96 = 4 × 24.
    EXPECT_EQ(sent[0].frames, std::vector<std::uint32_t>(4, gate24::WithCrc(0x900000)));
    EXPECT_EQ(sent[1].frames, std::vector<std::uint32_t>(4, gate24::WithCrc(0x100000)));
    EXPECT_EQ(FakeHost::Codes(), (std::vector<WordCode>{96, 96}));
}

TEST_F(DaisyChainViewTest, TheLengthRadiosShowTheDevicesTheyCover)
{
    for (int n : {2, 3, 4, 6}) {
        SCOPED_TRACE(n);
        setDevices(v(), n);
        EXPECT_EQ(view->ChainLength(), n);
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(rowShown(v(), d), d <= n) << d;
    }
}

TEST_F(DaisyChainViewTest, ADongleOfTheEightBytePacketGenerationIsToldAndSentNothing)
{
    // Firmware 4.9.9 has only the 8-byte packet, at most 40 bits per word, while a chain of three
    // needs 72 bits. SEND therefore shows one notice and sends nothing.
    DeliverRecord(v(), 4, 9, 9);
    notices.clear();
    click(v(), QStringLiteral("SEND"));
    EXPECT_TRUE(FakeHost::SentFrames().empty());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.texts().first(),
              QStringLiteral("A daisy chain of 3 devices is sent as one word of 72 bits, but this SPI dongle (firmware "
                             "4.9.9) sends at most 40 bits per word.  Please update the dongle firmware to version 5 or "
                             "later to use daisy chains."));
    // Once the dongle speaks the 16-byte generation, the chain goes out.
    DeliverRecord(v(), 5, 4, 7);
    notices.clear();
    click(v(), QStringLiteral("SEND"));
    EXPECT_EQ(FakeHost::Codes(), std::vector<WordCode>{72});
    EXPECT_EQ(notices.count(), 0);
    DeliverFrames(v(), {0x01100, 0x02200, 0x03300});
    EXPECT_EQ(cells(v(), dev(3)), 0x033u);
    // A SEND the host refuses is owed no reply: a reply that comes anyway is not painted.
    FakeHost::SetResult(false);
    click(v(), QStringLiteral("SEND"));
    FakeHost::SetResult(true);
    DeliverFrames(v(), {0x3FF00, 0x3FF00, 0x3FF00});
    EXPECT_EQ(cells(v(), dev(3)), 0x033u);
}

TEST_F(DaisyChainViewTest, WritesThroughAChainOfFourAreReadBackOnTheSecondSend)
{
    // Every transfer is clocked through the simulated chip, and its reply is posted back to the
    // view.
    JorvaneChip chip;
    AnswerFromChip(chip, [this] { return static_cast<QObject*>(view.get()); });
    setDevices(v(), 4);
    // Unlinked so that each device keeps its own register. addresses[] holds the chip register
    // each name reaches.
    press(v(), QStringLiteral("LinkAll"));
    const char* registers[] = {"Configuration 1", "Over Temp Threshold", "Status Mask 2", "Configuration 6"};
    const int addresses[] = {0x02, 0x08, 0x0D, 0x07};
    const std::uint32_t values[] = {0x140, 0x3A5, 0x0FF, 0x2C3};
    for (int d = 1; d <= 4; ++d) {
        chooseRegister(v(), d, registers[d - 1]);
        setCells(v(), d, values[d - 1]);
    }
    click(v(), QStringLiteral("SetAllToWrite"));
    click(v(), QStringLiteral("SEND"));
    // Waits for the last device's write to land, then checks every device's register in the chip.
    ASSERT_TRUE(waitUntil([&] { return chip.Register(4, 0x07) == 0x2C3; }));
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(chip.Register(d, addresses[d - 1]), values[d - 1]) << d;

    // Cells are cleared first, so any value painted afterwards came from the chip. The data comes
    // back on the second read SEND, which makes three transfers in all.
    click(v(), QStringLiteral("ClearAllBits"));
    click(v(), QStringLiteral("SetAllToRead"));
    click(v(), QStringLiteral("SEND"));
    click(v(), QStringLiteral("SEND"));
    ASSERT_TRUE(waitUntil([&] { return FakeHost::SentFrames().size() == 3 && cells(v(), dev(4)) == 0x2C3; }));
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(cells(v(), dev(d)), values[d - 1]) << d;
    // Zero CRC errors on every device shows that each frame reached its device with a CRC the chip
    // accepted.
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(chip.CrcErrors(d), 0) << d;
}

TEST_F(DaisyChainViewTest, ExpandWindowFitsTheWindowToTheFormAsFarAsTheScreenAllows)
{
    // In a window that scrolls it, as the program's frame does.
    QScrollArea window;
    // widgetResizable lets the scroll area size the view. The starting size of 240 × 160 is
    // smaller than the form, so ExpandWindow must grow it, but never past the screen's available
    // area.
    window.setWidgetResizable(true);
    window.setWidget(view.get());
    window.resize(240, 160);
    window.show();
    setDevices(v(), 2);
    click(v(), QStringLiteral("ExpandWindow"));
    const QSize screen = window.screen()->availableGeometry().size();
    EXPECT_GT(window.width(), 240);
    EXPECT_GT(window.height(), 160);
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
    // "6" shows every device and grows the window for them.
    const int height = window.height();
    setDevices(v(), 6);
    // The window must grow by at least one pixel, unless it already fills the screen height.
    EXPECT_GE(window.height(), std::min(height + 1, screen.height()));
    // setWidget gave ownership of the view to the scroll area. takeWidget takes it back, so the
    // view is deleted once, by the fixture's unique_ptr.
    window.takeWidget(); // the fixture's
}
