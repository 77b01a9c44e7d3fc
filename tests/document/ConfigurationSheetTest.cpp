/*
 * Exercises the SPI configuration sheet and the SpiSheetData helpers behind it, driving real
 * widgets with QTest clicks against a fake host that records settings writes and raw packets. The
 * pure helpers (clock radio/code mapping, the reference-clock packet, applying page values over
 * old settings, waveform pictures) are checked first without widgets. The fixture pairs a counted
 * notifier with the fake host and a document, so each case can assert notices, packets and
 * settings writes after OK or Cancel. Runs through Run() are driven by a zero-delay timer queued
 * beforehand, which finds the sheet once the modal loop is running and acts inside it.
 */
#include "CConfigPage1.h"
#include "CConfigPinLabels.h"
#include "CConfigRefClock.h"
#include "CConfigurationSheet.h"
#include "CTamborDoc.h"
#include "HostServices.h"
#include "RecordingNotifier.h"
#include "SpiWaveformPicture.h"

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

namespace {

// Host double that answers every query with a fixed value except the SPI settings and the protocol
// flag, which tests set directly; it counts SetSpiSettings calls and keeps each written packet so
// the effects of ApplyTo can be asserted.
class FakeHost : public HostServices
{
public:
    bool SendSpiWord(const BitVector&, WordCode) override { return true; }
    bool SendDigitalOutputs() override { return true; }
    void SetDigitalOutputs(std::uint32_t, std::uint32_t) override {}
    std::uint32_t DigitalOutputs() const override { return 0; }
    void SendDataWordCommand(std::uint8_t, std::uint32_t) override {}
    // Copies count bytes from bytes into a vector of its own, one per call in call order, so a
    // test can compare whole packets.
    bool WritePacket(const std::uint8_t* bytes, int count) override
    {
        packets.emplace_back(bytes, bytes + count);
        return false; // the outcome is not looked at
    }
    void SetWordLength(int) override {}
    int CurrentFrameLength() const override { return 8; }
    SpiSettings GetSpiSettings() const override { return settings; }
    // The counter lets tests tell whether the sheet pushed settings at all: CancelChangesNothing
    // expects zero, an unchanged OK exactly one.
    void SetSpiSettings(const SpiSettings& s) override
    {
        settings = s;
        ++settingsSet;
    }
    int SpiPort() const override { return 0; }
    void SetSpiPort(int) override {}
    bool NewProtocol() const override { return newProtocol; }
    // The firmware number follows the protocol flag, so the two never disagree.
    int FirmwareMajor() const override { return newProtocol ? 5 : 4; }
    int DongleState() const override { return 1; }
    bool SendFailed() const override { return false; }
    QWidget* MainWindow() const override { return nullptr; }

    SpiSettings settings;
    bool newProtocol = false;
    int settingsSet = 0;
    std::vector<std::vector<std::uint8_t>> packets;
};

// Goes through the real OK button, so the sheet's own accept handling, including a refusal, runs
// as for a user click.
void clickOk(CConfigurationSheet& sheet)
{
    QTest::mouseClick(sheet.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Brings a page to the front and lets its layout settle, so clicks land on the right spot.
void showTab(CConfigurationSheet& sheet, int index)
{
    sheet.tabs()->setCurrentIndex(index);
    QCoreApplication::processEvents();
}

// A radio takes clicks on its circle and text only, not on the rest of its row.
void clickRadio(QAbstractButton* radio)
{
    // Six pixels in from the left at mid-height is over the indicator circle, inside the area the
    // radio takes clicks on.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// Runs `action` on the sheet once Run() has shown it.
void whenSheetShows(QWidget* parent, std::function<void(CConfigurationSheet&)> action)
{
    // A zero-delay timer fires only once an event loop runs, here the modal loop Run() starts, so
    // the sheet exists by then; with parent as context the call is dropped if parent is gone
    // first.
    QTimer::singleShot(0, parent, [parent, action] {
        // Found as a child of parent, so Run() must create the sheet with that parent.
        auto* sheet = parent->findChild<CConfigurationSheet*>();
        if (!sheet) {
            ADD_FAILURE() << "the sheet was not shown";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close(); // never leave a modal loop waiting
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        action(*sheet);
    });
}

} // namespace

// Codes 7 and 255 fall back to radio 2 like code 0, so the reverse check runs only below 7, where
// the code stored on each row's radio must equal that row's code: radio 2 stores 0, not 7.
TEST(SpiSheetData, ClockRadiosMapToCodesBothWays)
{
    // code -> radio, as the page checks it on opening
    const std::vector<std::pair<std::uint32_t, int>> rows = {
        {0, 2}, {1, 4}, {2, 5}, {3, 6}, {4, 0}, {5, 1}, {6, 3}, {7, 2}, {255, 2}};
    for (const auto& [code, radio] : rows) {
        EXPECT_EQ(SpiSheetData::clockRadioForCode(code), radio) << code;
        if (code < 7) {
            EXPECT_EQ(SpiSheetData::clockRadios()[std::size_t(radio)].clockCode, code);
        }
    }
}

TEST(SpiSheetData, ReferenceClockPacket)
{
    // Each of the eight reference indexes gives a 16-byte packet that is zero but for byte 2,
    // which is 0x40 plus 8 per step: r = 7 gives 0x78, the byte the new-protocol test expects.
    for (int r = 0; r < 8; ++r) {
        const auto packet = SpiSheetData::refClockPacket(r);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(packet[std::size_t(i)], i == 2 ? 0x40 + 8 * r : 0) << r << " byte " << i;
    }
}

TEST(SpiSheetData, GroupsWithNothingCheckedKeepTheOldValue)
{
    const SpiSettings old{7, 6, 1, 1, 0, 40, 1};
    // A default PageValues has nothing checked in any group, so every field of old must come back.
    EXPECT_EQ(SpiSheetData::apply(old, SpiSheetData::PageValues{}), old);
    // With a radio picked in every group the fields change one by one, while the word length, 40,
    // has no group on the page and stays.
    SpiSheetData::PageValues v{0, 0, 0, 0, 1, 4};
    EXPECT_EQ(SpiSheetData::apply(old, v), (SpiSettings{4, 4, 0, 0, 1, 40, 0}));
    v.bitOrder = 2; // out of range: lsbFirst kept
    EXPECT_EQ(SpiSheetData::apply(old, v).lsbFirst, 1);
    EXPECT_EQ(SpiSheetData::pageValuesFor(old).spiType, -1); // the update-mode type shows no radio
}

// Renders each type and samples the idle column on the clock's high and low lines; a pixel darker
// than gray 128 counts as drawn, and exactly the idle level must be. Raw pixel bytes go into a
// set, which must end up with seven distinct images.
TEST(SpiWaveformPicture, DrawsTheClockIdleLevelOfEveryType)
{
    std::set<QByteArray> distinct;
    for (int t = 0; t < SpiSheetData::TypeCount; ++t) {
        const auto* info = SpiSheetData::typeInfo(t);
        const QImage image = SpiWaveformPicture::render(*info);
        ASSERT_EQ(image.size(), QSize(213, 125));
        const bool highDrawn = qGray(image.pixel(SpiWaveformPicture::IdleX, SpiWaveformPicture::ClockHighY)) < 128;
        const bool lowDrawn = qGray(image.pixel(SpiWaveformPicture::IdleX, SpiWaveformPicture::ClockLowY)) < 128;
        EXPECT_EQ(highDrawn, info->clockIdleHigh) << info->label;
        EXPECT_EQ(lowDrawn, !info->clockIdleHigh) << info->label;
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 7u);
}

// notifier is declared before scoped, so it is built first and destroyed last, outliving scoped,
// which holds its address.
class ConfigurationSheetTest : public testing::Test
{
protected:
    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
    FakeHost host;
    CTamborDoc doc;
};

// Code 1 maps to radio 4, which must be checked. On the old protocol radios 0, 1 and 3, which
// carry codes 4 to 6, stay disabled, and with no reference page ApplyTo sends no packet and leaves
// ref at its starting 2.
TEST_F(ConfigurationSheetTest, OldProtocolHasTwoPagesAndNoFastClocks)
{
    host.settings.clockCode = 1;
    // The last argument is the reference index the third page starts on, shown by radio 2 being
    // checked in the new-protocol test.
    CConfigurationSheet sheet(host.settings, doc.GetPinNames(), false, 2);
    EXPECT_EQ(sheet.windowTitle(), "SPI Configuration");
    ASSERT_EQ(sheet.tabs()->count(), 2);
    EXPECT_EQ(sheet.tabs()->tabText(0), "SPI Parameters");
    EXPECT_EQ(sheet.tabs()->tabText(1), "Extra Pin Labels");
    EXPECT_EQ(sheet.refClockPage(), nullptr);
    CConfigPage1* page = sheet.parametersPage();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(page->clockRadio(i)->isEnabled(), i == 2 || i >= 4) << i;
    EXPECT_TRUE(page->clockRadio(4)->isChecked());

    std::uint8_t ref = 2;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    clickOk(sheet);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    sheet.ApplyTo(doc, host, &ref);
    EXPECT_TRUE(host.packets.empty());
    EXPECT_EQ(ref, 2);
}

TEST_F(ConfigurationSheetTest, ChecksTheStoredValuesOnOpening)
{
    // Every code 0 to 6 on both protocols; the low three bits of code feed the chip-select,
    // data-in, data-out and bit-order groups, so each choice of each group is covered. On the old
    // protocol a stored fast clock (code 4 and up) checks no clock radio, so values() reports -1.
    for (std::uint32_t code = 0; code < 7; ++code) {
        for (bool newProtocol : {false, true}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " new " << newProtocol);
            const SpiSettings s{code, code, code & 1, (code >> 1) & 1, (code >> 2) & 1, 8, std::uint8_t(code & 1)};
            CConfigurationSheet sheet(s, doc.GetPinNames(), newProtocol, 2);
            CConfigPage1* page = sheet.parametersPage();
            const int radio = SpiSheetData::clockRadioForCode(code);
            const bool fast = code >= 4;
            EXPECT_EQ(page->values().clockRadio, fast && !newProtocol ? -1 : radio);
            EXPECT_TRUE(page->typeRadio(int(code))->isChecked());
            EXPECT_TRUE(page->chipSelectRadio(int(code & 1))->isChecked());
            EXPECT_TRUE(page->dataInRadio(int((code >> 1) & 1))->isChecked());
            EXPECT_TRUE(page->dataOutRadio(int((code >> 2) & 1))->isChecked());
            EXPECT_TRUE(page->bitOrderRadio(int(code & 1))->isChecked());
            // The first note and the picture already show the stored type at construction, before
            // any click.
            EXPECT_EQ(page->note(0), QString::fromLatin1(SpiSheetData::typeInfo(int(code))->idleNote));
            EXPECT_FALSE(page->picture()->pixmap().isNull());
        }
    }
}

// Code 5 maps to radio 1, a disabled fast radio, so no clock is checked. OK from the second page
// must be refused: the sheet stays open, returns to the first page and raises one notice. Picking
// radio 6 (code 3) then lets OK through.
TEST_F(ConfigurationSheetTest, AFastClockOnAnOldDongleMustBeReplacedBeforeOk)
{
    host.settings.clockCode = 5;
    CConfigurationSheet sheet(host.settings, doc.GetPinNames(), false, 2);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    showTab(sheet, 1);
    clickOk(sheet);
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.tabs()->currentIndex(), 0);
    EXPECT_EQ(notifier.count(), 1);

    QCoreApplication::processEvents();
    clickRadio(sheet.parametersPage()->clockRadio(6));
    clickOk(sheet);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.settings().clockCode, 3u);
}

// New protocol: a third page appears with the starting index 2 checked and all seven clock radios
// enabled. After picking reference 7 and clock radio 0 (code 4), ApplyTo sends one packet with
// 0x40 + 8 × 7 = 0x78 at byte 2, hands 7 back through ref and stores code 4 in the host.
TEST_F(ConfigurationSheetTest, NewProtocolWritesTheReferenceClock)
{
    host.newProtocol = true;
    CConfigurationSheet sheet(host.settings, doc.GetPinNames(), true, 2);
    ASSERT_EQ(sheet.tabs()->count(), 3);
    EXPECT_EQ(sheet.tabs()->tabText(2), "Reference Clock");
    EXPECT_TRUE(sheet.refClockPage()->radio(2)->isChecked());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(sheet.parametersPage()->clockRadio(i)->isEnabled());

    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    showTab(sheet, 2);
    clickRadio(sheet.refClockPage()->radio(7));
    showTab(sheet, 0);
    clickRadio(sheet.parametersPage()->clockRadio(0));
    clickOk(sheet);
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    std::uint8_t ref = 2;
    sheet.ApplyTo(doc, host, &ref);
    EXPECT_EQ(ref, 7);
    ASSERT_EQ(host.packets.size(), 1u);
    std::vector<std::uint8_t> expected(16, 0);
    expected[2] = 0x78;
    EXPECT_EQ(host.packets[0], expected);
    EXPECT_EQ(host.settings.clockCode, 4u);
    EXPECT_EQ(notifier.count(), 0); // the fake's failed write is not reported
}

// Type radio 4 must replace all three notes and the picture, which must match a fresh render of
// type 4 exactly, and settings() reports the type at once, before OK.
TEST_F(ConfigurationSheetTest, TypeRadioShowsItsNotes)
{
    CConfigurationSheet sheet(host.settings, doc.GetPinNames(), false, 2);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QImage before = sheet.parametersPage()->picture()->pixmap().toImage();
    clickRadio(sheet.parametersPage()->typeRadio(4));
    CConfigPage1* page = sheet.parametersPage();
    EXPECT_EQ(page->note(0), "CLK is low before and after transfer.");
    EXPECT_EQ(page->note(1), "DI and DO are valid on falling edge of CLK.");
    EXPECT_EQ(page->note(2), "DI and DO are toggled on falling edge of CLK.");
    EXPECT_NE(page->picture()->pixmap().toImage(), before);
    EXPECT_EQ(page->picture()->pixmap().toImage(), SpiWaveformPicture::render(*SpiSheetData::typeInfo(4)));
    EXPECT_EQ(sheet.settings().spiType, 4u);
}

// Type 7 has no radio, so none is checked and OK must write the stored 7 back instead of -1. Run()
// returns true, marks the document modified and calls SetSpiSettings once even with nothing
// changed, but emits no pin-name signal.
TEST_F(ConfigurationSheetTest, OkWithoutChangesStillMarksTheDocumentModified)
{
    host.settings = SpiSettings{7, 3, 0, 1, 0, 24, 1}; // type 7: the update-mode marker
    QWidget parent;
    QSignalSpy pins(&doc, &CTamborDoc::pinNamesChanged);
    whenSheetShows(&parent, [](CConfigurationSheet& sheet) { clickOk(sheet); });
    std::uint8_t ref = 2;
    EXPECT_TRUE(CConfigurationSheet::Run(&parent, doc, host, &ref));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(host.settings, (SpiSettings{7, 3, 0, 1, 0, 24, 1})); // no radio for 7: kept, never -1
    EXPECT_EQ(host.settingsSet, 1);
    EXPECT_EQ(pins.count(), 0);
}

// Typed text reaches pinNames() before OK; after Run() the document holds it at pin 6, keeps the
// default at pin 5 and emits the signal once.
TEST_F(ConfigurationSheetTest, PinNamesReachTheDocument)
{
    QWidget parent;
    QSignalSpy pins(&doc, &CTamborDoc::pinNamesChanged);
    whenSheetShows(&parent, [](CConfigurationSheet& sheet) {
        showTab(sheet, 1);
        QLineEdit* edit = sheet.pinLabelsPage()->edit(6);
        edit->selectAll();
        QTest::keyClicks(edit, "Chip select");
        EXPECT_EQ(sheet.pinNames()[6], "Chip select");
        clickOk(sheet);
    });
    std::uint8_t ref = 2;
    ASSERT_TRUE(CConfigurationSheet::Run(&parent, doc, host, &ref));
    EXPECT_EQ(doc.GetPinName(6), "Chip select");
    EXPECT_EQ(doc.GetPinName(5), "Control 0");
    EXPECT_EQ(pins.count(), 1);
}

// Edits on two pages, then Cancel: settings() already shows type 3 and clock code 4 while open,
// yet Run() returns false and host settings, ref, packets and pin names stay as they were, with
// SetSpiSettings never called.
TEST_F(ConfigurationSheetTest, CancelChangesNothing)
{
    host.newProtocol = true;
    host.settings = SpiSettings{1, 2, 1, 0, 0, 16, 0};
    QWidget parent;
    whenSheetShows(&parent, [](CConfigurationSheet& sheet) {
        clickRadio(sheet.parametersPage()->typeRadio(3));
        clickRadio(sheet.parametersPage()->clockRadio(0));
        sheet.pinLabelsPage()->edit(0)->setText("Changed");
        EXPECT_EQ(sheet.settings(), (SpiSettings{3, 4, 1, 0, 0, 16, 0}));
        QTest::mouseClick(sheet.buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    std::uint8_t ref = 5;
    EXPECT_FALSE(CConfigurationSheet::Run(&parent, doc, host, &ref));
    EXPECT_EQ(host.settings, (SpiSettings{1, 2, 1, 0, 0, 16, 0}));
    EXPECT_EQ(host.settingsSet, 0);
    EXPECT_TRUE(host.packets.empty());
    EXPECT_EQ(ref, 5);
    EXPECT_EQ(doc.GetPinName(0), "Data 0");
    EXPECT_FALSE(doc.IsModified());
}


// Builds a file by hand as CRLF lines, opens it through a settings link wired to the fake host and
// a local word length, checks that the sheet shows what was read, then saves and expects the very
// same bytes back.
TEST_F(ConfigurationSheetTest, AHandMadeFileOpensShowsItsSettingsAndIsWrittenBackAsItWas)
{
    QStringList lines = {
        R"~("Tambor Configuration File (Version 6.x.x)","Verification Line")~",
        R"("[PartName]","EEPROM, 25 series")",
        R"("[EnableElvast]",1)", R"("[EnableFennow]",0)", R"("[EnableGarrant]",2)",
        R"("[EnableDorrin]",0)", R"("[EnableHexlow]",0)",
        R"("[SPIType]",5)", R"("[SPIBaudRate]",128)", R"("[SPIWordLength]","16")",
        R"("[HardCode3BC]",0)", R"("[HardCode378]",0)", R"("[HardCode278]",0)", R"("[SerialMode]",1)",
        R"("[CSpin]","2")", R"("[DIpin]","3")", R"("[DOpin]","12")", R"("[CLKpin]","4")",
        R"("[BinaryMode]",#TRUE#)", R"("[CSpositive]",#TRUE#)", R"("[DIpositive]",#FALSE#)",
        R"("[DOpositive]",#TRUE#)", R"("[MSBFirst]",#FALSE#)",
    };
    const char* stems[] = {"Data0", "Data1", "Data2", "Data3", "Data4", "Control0", "Control1", "Control2", "Control3"};
    for (int i = 0; i < 9; ++i)
        lines << QStringLiteral("\"[%1Enable]\",%2").arg(stems[i]).arg(i % 2)
              << QStringLiteral("\"[%1Name]\",\"Pin %2\"").arg(stems[i]).arg(i)
              << QStringLiteral("\"[%1Assignment]\",\"%2\"").arg(stems[i], i == 3 ? "LED" : "");
    lines << R"("[EnableLog]",1)" << R"("[LogOff]",#FALSE#)" << R"("[LogForever]",#FALSE#)"
          << R"("[LogFixedNumber]",#TRUE#)" << R"("[MessageLimit]","5")"
          << R"("[ApplyNow]","This applies the Config Form changes above")"
          << R"("[QuickCommand]","1 0 1 0 0 1 0 1 0 0 0 0 0 0 0 1 Status")"
          << R"("[QuickCommand]","0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 0 Write Enable")"
          << R"("[BatchItem]","1 Erase")" << R"("[BatchItem]","1 Write Enable")"
          << R"("[BatchItem]","1 * Wait 5 s")" << R"("[BatchItem]","2 Idle")"
          << R"("[CommandToSend]","Status")";
    QByteArray file;
    for (const QString& line : lines)
        file += line.toUtf8() + "\r\n";

    QTemporaryDir dir;
    QFile out(dir.filePath("hand.spi"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    int wordLength = 8;
    // The link's three callables read the settings, read the word length and store both; opening
    // the file goes through the third.
    doc.SetSettingsLink({[this] { return host.settings; }, [&wordLength] { return wordLength; },
                         [this, &wordLength](const SpiSettings& s, int n) {
                             host.SetSpiSettings(s);
                             wordLength = n;
                         }});
    ASSERT_TRUE(doc.OnOpenDocument(dir.filePath("hand.spi")));
    // File types are one above the settings' (5 reads as 4), a TRUE polarity flag reads as 0 and
    // FALSE as 1, and MSBFirst FALSE gives lsbFirst 1.
    EXPECT_EQ(host.settings, (SpiSettings{4, 2, 0, 1, 0, 16, 1}));
    EXPECT_EQ(wordLength, 16);
    EXPECT_EQ(doc.GetPartName(), "EEPROM, 25 series");
    // The bits come reversed from the file's digits: the line's last digit is element 0 and its
    // first digit element 15.
    EXPECT_EQ(doc.FindQuickCommand("Status"),
              (BitVector{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1}));

    // Clock code 2 is below 4, so its radio stays checked even on the old protocol.
    CConfigurationSheet sheet(host.settings, doc.GetPinNames(), false, 2);
    CConfigPage1* page = sheet.parametersPage();
    EXPECT_TRUE(page->typeRadio(4)->isChecked());
    EXPECT_TRUE(page->clockRadio(5)->isChecked()); // "500 KHz"
    EXPECT_TRUE(page->chipSelectRadio(0)->isChecked());
    EXPECT_TRUE(page->dataInRadio(1)->isChecked());
    EXPECT_TRUE(page->dataOutRadio(0)->isChecked());
    EXPECT_TRUE(page->bitOrderRadio(1)->isChecked());
    EXPECT_EQ(sheet.pinLabelsPage()->edit(3)->text(), "Pin 3");

    // Written through the same link, every line must come back unchanged, including the empty and
    // LED assignments and the batch wait item.
    ASSERT_TRUE(doc.OnSaveDocument(dir.filePath("back.spi")));
    QFile back(dir.filePath("back.spi"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll().toStdString(), file.toStdString());
}
