#include "BrenlowTestSupport.h"
#include "CBrenlowOffOnPower.h"
#include "CBrenlowTachDriver.h"
#include "CBrenlowTestView.h"
#include "FakeBrenlowHost.h"
#include "RecordingNotifier.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <map>

namespace {

using brenlowtest::click;
using brenlowtest::clickRowTo;
using brenlowtest::deliverReplies;
using brenlowtest::openView;
using brenlowtest::rowShows;

class BrenlowSpecialViews : public ::testing::Test
{
protected:
    FakeBrenlowHost host;
    ScopedBrenlowHost scopedHost{&host};
    RecordingNotifier notices;
    ScopedNotifier scopedNotifier{&notices};
};

// ---- tachometer driver -------------------------------------------------------------------

// Picks a list entry the way a user does with the keyboard (which reports it as activated).
void chooseFrequency(QComboBox& list, int index)
{
    list.setFocus();
    // At most one key a step: a list that does not move fails its test instead of hanging it.
    for (int steps = list.count(); steps > 0 && list.currentIndex() < index; --steps)
        QTest::keyClick(&list, Qt::Key_Down);
    for (int steps = list.count(); steps > 0 && list.currentIndex() > index; --steps)
        QTest::keyClick(&list, Qt::Key_Up);
}

TEST_F(BrenlowSpecialViews, TachometerStartsClearWithFirstEntryAndDividedMode)
{
    auto view = openView<CBrenlowTachDriver>("Tachometer Driver");
    ASSERT_TRUE(view);
    QComboBox* list = view->FrequencyList();
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    EXPECT_EQ(entries, (QStringList{"10", "100", "1K", "5K", "10K", "20K", "40K"}));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(view->ModeButton(0)->isChecked());
    EXPECT_EQ(view->ModeButton(0)->text(), "VRSOUT Divided By 'N'");
    EXPECT_EQ(view->ModeButton(1)->text(), "Oscillator Output");
    EXPECT_EQ(view->ModeButton(2)->text(), "Low Side Driver (LSD)");
    EXPECT_EQ(rowShows(*view, 0), 0x00);
    EXPECT_TRUE(host.words.empty()) << "opening sends nothing";
}

TEST_F(BrenlowSpecialViews, TachometerListAndModesEditConfigurationCells)
{
    auto view = openView<CBrenlowTachDriver>("Tachometer Driver");
    ASSERT_TRUE(view);

    // Every entry: cells 0..2 = its index; the other cells stay as they are.
    clickRowTo(*view, 0, 0x98);
    for (int index : {6, 0, 1, 2, 3, 4, 5}) {
        chooseFrequency(*view->FrequencyList(), index);
        EXPECT_EQ(rowShows(*view, 0), 0x98 | index) << "entry " << index;
    }

    chooseFrequency(*view->FrequencyList(), 3); // "5K": cells 0 and 1 set, 2 clear
    EXPECT_EQ(rowShows(*view, 0) & 0x07, 0x03);

    // LSD keeps cells 0..2 and gives cells 6/5 the values 1/0.
    clickRowTo(*view, 0, 0x23);
    QTest::mouseClick(view->ModeButton(2), Qt::LeftButton);
    EXPECT_EQ(rowShows(*view, 0), 0x43);

    // The divided mode clears both mode cells.
    QTest::mouseClick(view->ModeButton(0), Qt::LeftButton);
    EXPECT_EQ(rowShows(*view, 0), 0x03);

    // Oscillator output re-applies the list after the cells were changed by hand.
    clickRowTo(*view, 0, 0x04);
    QTest::mouseClick(view->ModeButton(1), Qt::LeftButton);
    EXPECT_EQ(rowShows(*view, 0), 0x23);

    // Write sends whatever the cells show.
    click(view->WriteButton(0));
    ASSERT_EQ(host.words.size(), 1u);
    EXPECT_EQ(host.words[0], 0x2423);
}

// The framework may run the initial update again: the user's choices must survive it.
class TachProbe : public CBrenlowTachDriver
{
public:
    void initialUpdateAgain() { OnInitialUpdate(); }
};

TEST_F(BrenlowSpecialViews, TachometerRepeatedInitialUpdateKeepsTheEditors)
{
    TachProbe view;
    view.InitialUpdate();
    view.show();
    chooseFrequency(*view.FrequencyList(), 5);
    QTest::mouseClick(view.ModeButton(2), Qt::LeftButton);
    ASSERT_EQ(rowShows(view, 0), 0x45);
    view.initialUpdateAgain();
    EXPECT_TRUE(view.Initialised());
    EXPECT_EQ(view.FrequencyList()->currentIndex(), 5);
    EXPECT_TRUE(view.ModeButton(2)->isChecked());
    EXPECT_EQ(rowShows(view, 0), 0x45);
}

// ---- off/on and power view, through a view switch ------------------------------------------

// The main frame's switch for the built-in devices: other-chip flag by device, view cache by
// device and group, the active view kept when it already is of the clicked group's class.
class BuiltinViewSwitch
{
public:
    explicit BuiltinViewSwitch(FakeBrenlowHost& host) : m_host(host) { m_frame.show(); }
    ~BuiltinViewSwitch()
    {
        m_active = nullptr;
        m_cache.clear();
    }

    CFormView* Show(const QString& device, const QString& group)
    {
        m_host.otherChip = device == "Caddox";
        const QMetaObject* cls = BrenlowViewClasses::viewClass(group);
        if (!cls)
            return nullptr;
        if (m_active && m_active->IsKindOf(cls)) {
            if (auto* offOn = qobject_cast<CBrenlowOffOnPower*>(m_active))
                offOn->UpdateChipLabels();
            return m_active;
        }
        std::unique_ptr<CFormView>& view = m_cache[device + "/" + group];
        if (!view) {
            view.reset(CFormView::CreateFromClass(cls, &m_frame));
            view->InitialUpdate();
        }
        if (m_active)
            m_active->hide();
        m_active = view.get();
        m_active->show();
        const QByteArray record("\x80\xFA\x05\x04\x07", 5);
        SendMessageData(m_active, WM_SPI_DATA, 0, record.constData(), 5);
        return m_active;
    }

private:
    FakeBrenlowHost& m_host;
    QWidget m_frame;
    std::map<QString, std::unique_ptr<CFormView>> m_cache;
    CFormView* m_active = nullptr;
};

QStringList chipCaptions(const CBrenlowBaseView& view)
{
    return {view.Cell(0, 1)->GetWindowText(), view.Cell(0, 6)->GetWindowText(),
            view.Cell(3, 1)->GetWindowText(), view.Cell(3, 6)->GetWindowText()};
}

const QStringList kBrenlowCaptions{"IGN2\r\n0/1", "INJ2\r\n0/1", "IGN2\r\nOff/On", "INJ2\r\nOff/On"};
const QStringList kCaddoxCaptions{"x", "x", "x", "x"};
const QString kOffOn = "OFF/ON Control & Rev #";

TEST_F(BrenlowSpecialViews, OffOnCaptionsFollowTheSelectedDevice)
{
    BuiltinViewSwitch frame(host);

    auto* caddox = qobject_cast<CBrenlowOffOnPower*>(frame.Show("Caddox", kOffOn));
    ASSERT_NE(caddox, nullptr);
    EXPECT_EQ(chipCaptions(*caddox), kCaddoxCaptions);

    // Same class already active: the Caddox object stays and is relabelled.
    EXPECT_EQ(frame.Show("Brenlow", kOffOn), caddox);
    EXPECT_EQ(chipCaptions(*caddox), kBrenlowCaptions);

    // Away and back under Caddox: showing the view relabels it.
    frame.Show("Caddox", "Watchdog");
    EXPECT_EQ(frame.Show("Caddox", kOffOn), caddox);
    EXPECT_EQ(chipCaptions(*caddox), kCaddoxCaptions);

    // Brenlow's own object, first opened while another view was active.
    frame.Show("Brenlow", "Lamp Driver");
    auto* brenlow = qobject_cast<CBrenlowOffOnPower*>(frame.Show("Brenlow", kOffOn));
    ASSERT_NE(brenlow, nullptr);
    EXPECT_NE(brenlow, caddox);
    EXPECT_EQ(chipCaptions(*brenlow), kBrenlowCaptions);

    // Other captions, cell states and commands are untouched by relabelling.
    EXPECT_EQ(brenlow->Cell(0, 7)->GetWindowText(), "INJ1\r\n0/1");
    clickRowTo(*brenlow, 0, 0x42);
    frame.Show("Caddox", kOffOn);
    EXPECT_EQ(chipCaptions(*brenlow), kCaddoxCaptions);
    EXPECT_EQ(rowShows(*brenlow, 0), 0x42);
    click(brenlow->WriteButton(0));
    EXPECT_EQ(host.words.back(), 0x6042);
}

TEST_F(BrenlowSpecialViews, OffOnCaptionsStayWithoutMainFrame)
{
    host.otherChip = true;
    auto view = openView<CBrenlowOffOnPower>(kOffOn);
    ASSERT_TRUE(view);
    EXPECT_EQ(chipCaptions(*view), kCaddoxCaptions);
    host.otherChip.reset();
    view->UpdateChipLabels();
    view->hide();
    view->show();
    EXPECT_EQ(chipCaptions(*view), kCaddoxCaptions);
}

TEST_F(BrenlowSpecialViews, OffOnRevisionRowReadsAndHasNoWrite)
{
    auto view = openView<CBrenlowOffOnPower>(kOffOn);
    ASSERT_TRUE(view);
    host.replyTarget = view.get();
    host.registers[0x3F] = 0x47;
    EXPECT_EQ(view->WriteButton(4), nullptr);
    click(view->ReadButton(4));
    EXPECT_EQ(host.words.back(), 0x3F00);
    EXPECT_EQ(view->PendingGroup(), 8);
    deliverReplies();
    EXPECT_EQ(rowShows(*view, 4), 0x47);
    QStringList labels;
    for (const QLabel* label : view->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Pwr Supply/\nSys Faults"));
}

// ---- test-mode view ------------------------------------------------------------------------

TEST_F(BrenlowSpecialViews, TestViewRowsCodesAndDisabledWrites)
{
    auto view = openView<CBrenlowTestView>("Test Mode Registers");
    ASSERT_TRUE(view);
    host.replyTarget = view.get();
    ASSERT_EQ(view->RowCount(), 8);
    const int reads[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xAE, 0xAF};
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        host.registers[static_cast<std::size_t>(reads[r])] = static_cast<std::uint8_t>(1u << r);
        host.words.clear();
        click(view->ReadButton(r));
        ASSERT_EQ(host.words.size(), 1u);
        EXPECT_EQ(host.words[0], reads[r] << 8);
        EXPECT_EQ(view->PendingGroup(), 9 + r);
        deliverReplies();
        EXPECT_EQ(rowShows(*view, r), 1u << r);

        QPushButton* write = view->WriteButton(r);
        ASSERT_NE(write, nullptr);
        const bool writable = r != 5 && r != 6; // TEST_DBG and TEST_TM
        EXPECT_EQ(write->isEnabled(), writable);
        host.words.clear();
        click(write);
        view->WriteRow(r); // even called directly, a disabled Write sends nothing
        deliverReplies();
        if (writable) {
            ASSERT_EQ(host.words.size(), 2u);
            EXPECT_EQ(host.words[0], ((reads[r] + 0x10) << 8) | (1 << r));
        } else {
            EXPECT_TRUE(host.words.empty());
        }
    }
    EXPECT_EQ(view->Cell(0, 0)->GetWindowText(), "TST\r\nRESET");
    EXPECT_EQ(view->Cell(3, 0)->GetWindowText(), "DIS\r\n SHUT DOWN");
    QStringList labels;
    for (const QLabel* label : view->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("TEST_DBG"));
    EXPECT_TRUE(labels.contains("TEST_DFT"));
}

TEST_F(BrenlowSpecialViews, TestViewDftScanWrite)
{
    auto view = openView<CBrenlowTestView>("Test Mode Registers");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Cell(7, 0)->GetWindowText(), "SCAN");
    QTest::mouseClick(view->Cell(7, 0), Qt::LeftButton);
    click(view->WriteButton(7));
    EXPECT_EQ(host.words, (std::vector<std::uint16_t>{0xBF01}));
}

TEST_F(BrenlowSpecialViews, ActivateTestModeSendsTheAccessWordsInOrder)
{
    auto view = openView<CBrenlowTestView>("Test Mode Registers");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->ActivateButton()->text(), "Activate Test Mode");
    click(view->ActivateButton());
    EXPECT_EQ(host.words, (std::vector<std::uint16_t>{0xF094, 0xF03B, 0xF082}));
    EXPECT_FALSE(view->ReplyPending());
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(BrenlowSpecialViews, ActivateTestModeWithoutDongleTellsThreeTimes)
{
    auto view = openView<CBrenlowTestView>("Test Mode Registers");
    ASSERT_TRUE(view);

    host.firmwareMajor = 0;
    click(view->ActivateButton());
    EXPECT_TRUE(host.words.empty());
    EXPECT_EQ(notices.count(), 3);

    // A dongle that fails every write: each word is still tried.
    notices.clear();
    host.firmwareMajor = 4;
    host.result = BrenlowHost::SendResult::Failed;
    click(view->ActivateButton());
    EXPECT_EQ(host.words.size(), 3u);
    EXPECT_EQ(notices.count(), 3);
    EXPECT_EQ(host.sendFailed, std::optional<bool>(true));
}

} // namespace
