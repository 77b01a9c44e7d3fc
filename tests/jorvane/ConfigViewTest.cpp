// The configuration view: rows and field lists in step, frames of its buttons, the two
// special fields.

#include "CJorvaneConfigView.h"
#include "Gate24Frame.h"
#include "GateHost.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Tests CJorvaneConfigView after InitialUpdate, finding its rows, cells, lists and buttons by
// object name through the ViewTestSupport helpers. kRows names the eight register rows in the same
// order as the read-and-write test, where a row's index is its read slot. The tests check the
// initial clear state and the words sent by each row's Write and Read buttons. They also check how
// choosing a list entry sets that field's cells and how cell clicks move the lists back. The
// remaining tests cover the Clear button, the coupling of cells 5 to 7 in CFG4, and a read whose
// second reply repaints a row and its lists.
const char* const kRows[] = {"CFG1", "CFG2", "CFG3", "CFG4", "CFG5", "CFG6", "OT_TH", "OTW_TH"};
}

class ConfigViewTest : public Gate24Fixture
{
protected:
    // InitialUpdate runs before each test so the view's controls exist in their starting state.
    void SetUp() override
    {
        Gate24Fixture::SetUp();
        view.InitialUpdate();
    }
    // Returns the text of the selected entry of the list whose name is key.
    QString Current(const char* key) { return list(&view, QString::fromLatin1(key))->currentText(); }

    CJorvaneConfigView view;
};

TEST_F(ConfigViewTest, StartsClearWithTheFirstEntryOfEveryList)
{
    int lists = 0;
    for (QComboBox* box : view.findChildren<QComboBox*>()) {
        ++lists;
        EXPECT_EQ(box->currentIndex(), 0) << box->objectName().toStdString();
    }
    // Nineteen lists across all rows, each found at index 0.
    EXPECT_EQ(lists, 19);
    for (const char* row : kRows) {
        EXPECT_EQ(cells(&view, QString::fromLatin1(row)), 0u) << row;
        EXPECT_EQ(label(&view, QString::fromLatin1(row)), QStringLiteral("0x0000")) << row;
    }
    // Building and updating the view sends no frame.
    EXPECT_TRUE(FakeHost::SentFrames().empty());

    // A few captions and entries (the tables are data; these catch a shifted column).
    EXPECT_EQ(cell(&view, "CFG4", 7)->GetWindowText(), QStringLiteral("AOUT\r\nSEL\r\n[2]"));
    EXPECT_EQ(cell(&view, "CFG1", 9)->GetWindowText(), QStringLiteral("UV_DIS"));
    EXPECT_EQ(cell(&view, "CFG6", 9)->GetWindowText(), QStringLiteral("INTBFS"));
    EXPECT_EQ(cell(&view, "CFG6", 7)->GetWindowText(), QStringLiteral("_"));
    EXPECT_EQ(cell(&view, "OTW_TH", 0)->GetWindowText(), QStringLiteral("OTW_TH\r\n[0]"));
    QComboBox* dead = list(&view, "DEADT");
    ASSERT_EQ(dead->count(), 16);
    EXPECT_EQ(dead->itemText(1), QStringLiteral("0.75"));
    EXPECT_EQ(dead->itemText(15), QStringLiteral("4.25"));
    EXPECT_EQ(list(&view, "VGEMON_DELAY")->itemText(15), QStringLiteral("4800"));
    EXPECT_EQ(list(&view, "AOUT_SEL")->count(), 5);
}

TEST_F(ConfigViewTest, EachRowReadsAndWritesItsOwnRegister)
{
    struct Row
    {
        const char* key;
        std::uint32_t readFrame;
        std::uint32_t writeFrame; // all cells clear
    } rows[] = {
        {"CFG1", 0x0800EC, 0x8800EB}, {"CFG2", 0x0C0039, 0x8C003E}, {"CFG3", 0x10004C, 0x90004B},
        {"CFG4", 0x140099, 0x94009E}, {"CFG5", 0x1800C9, 0x9800CE}, {"CFG6", 0x1C001C, 0x9C001B},
        {"OT_TH", 0x200023, 0xA00024}, {"OTW_TH", 0x2400F6, 0xA400F1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        GateHost::Reset();
        click(&view, QString::fromLatin1(r.key) + ".Write");
        click(&view, QString::fromLatin1(r.key) + ".Read");
        // The read frame goes out twice: the second fetches its answer.
        EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{r.writeFrame, r.readFrame, r.readFrame}));
        // &r - rows is the row's index, which serves as its read slot.
        EXPECT_TRUE(view.ReadPending(int(&r - rows)));
        // Three replies arrive: the Write's, the read frame's and the fetch's. The last one ends
        // the read without another word being sent.
        for (int reply = 0; reply < 3; ++reply)
            DeliverData(&view, 0);
        EXPECT_EQ(GateHost::Words().size(), 3u);
        EXPECT_FALSE(view.ReadPending(int(&r - rows)));
    }
    // All ten cells of the last row set: the data bits of the frame.
    GateHost::Reset();
    // Setting all ten cells gives 0x03FF, the ten data bits.
    for (int k = 0; k < 10; ++k)
        clickCell(&view, "CFG6", k);
    EXPECT_EQ(label(&view, "CFG6"), QStringLiteral("0x03FF"));
    click(&view, "CFG6.Write");
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x9FFF4D}));
}

TEST_F(ConfigViewTest, AListWritesItsFieldsCellsAndLeavesTheOtherLists)
{
    choose(&view, "OCTH", "1.00"); // index 3: cells 3 and 4
    choose(&view, "UV_TH", "12.5"); // index 5: cells 6 and 8
    // OCTH's cells 3 and 4 give 0x018, and UV_TH's cells 6 and 8 give 0x140, so the row is 0x018 +
    // 0x140 = 0x158.
    EXPECT_EQ(cells(&view, "CFG1"), 0x158u);
    EXPECT_EQ(Current("OCTH"), QStringLiteral("1.00"));
    EXPECT_EQ(label(&view, "CFG1"), QStringLiteral("0x0158"));

    // From a clear row, as a user starting out would.
    click(&view, "CFG1.Clear");
    // After Clear only UV_TH's cells remain, 0x140, and the Write frame then carries those data
    // bits.
    choose(&view, "UV_TH", "12.5");
    EXPECT_TRUE(cell(&view, "CFG1", 6)->IsSet());
    EXPECT_FALSE(cell(&view, "CFG1", 7)->IsSet());
    EXPECT_TRUE(cell(&view, "CFG1", 8)->IsSet());
    EXPECT_EQ(label(&view, "CFG1"), QStringLiteral("0x0140"));
    GateHost::Reset();
    click(&view, "CFG1.Write");
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x8940E4}));

    // Cells clicked by hand move the lists.
    clickCell(&view, "CFG1", 0);
    clickCell(&view, "CFG1", 2);
    EXPECT_EQ(Current("OCFILT"), QStringLiteral("3.00"));
    EXPECT_EQ(label(&view, "CFG1"), QStringLiteral("0x0145"));
}

TEST_F(ConfigViewTest, ClearBitsSendsNothingAndPutsEveryListOfTheRowBackToItsFirstEntry)
{
    choose(&view, "DEADT", "2.00");
    choose(&view, "AOUT_CONF", "1/4");
    choose(&view, "COMERR_FAULT", "16");
    choose(&view, "WDTO", "2000"); // another row
    GateHost::Reset();
    // Clear on CFG5 resets only CFG5's cells and lists; WDTO on another row keeps its choice.
    click(&view, "CFG5.Clear");
    EXPECT_TRUE(FakeHost::SentFrames().empty());
    EXPECT_EQ(cells(&view, "CFG5"), 0u);
    EXPECT_EQ(label(&view, "CFG5"), QStringLiteral("0x0000"));
    for (const char* key : {"DEADT", "AOUT_CONF", "COMERR_FAULT", "COMERR_VALID"})
        EXPECT_EQ(list(&view, QString::fromLatin1(key))->currentIndex(), 0) << key;
    EXPECT_EQ(Current("WDTO"), QStringLiteral("2000"));
}

TEST_F(ConfigViewTest, CellSevenOfAoutSelectOverridesCellsFiveAndSix)
{
    // Cells 5 and 6 together select GH Temp. Setting cell 7 clears both and selects GL Temp,
    // leaving bit 7 alone, 0x0080.
    clickCell(&view, "CFG4", 5);
    clickCell(&view, "CFG4", 6);
    EXPECT_EQ(Current("AOUT_SEL"), QStringLiteral("GH Temp"));
    clickCell(&view, "CFG4", 7);
    EXPECT_EQ(Current("AOUT_SEL"), QStringLiteral("GL Temp"));
    EXPECT_FALSE(cell(&view, "CFG4", 5)->IsSet());
    EXPECT_FALSE(cell(&view, "CFG4", 6)->IsSet());
    EXPECT_TRUE(cell(&view, "CFG4", 7)->IsSet());
    // The label shows the cells as they end up.
    EXPECT_EQ(label(&view, "CFG4"), QStringLiteral("0x0080"));
    // Choosing VCC replaces cell 7 with cell 6 alone: 0x040.
    choose(&view, "AOUT_SEL", "VCC");
    EXPECT_EQ(cells(&view, "CFG4"), 0x040u);
}

TEST_F(ConfigViewTest, AReadPaintsTheSecondReplyAndTheListsFollow)
{
    click(&view, "CFG5.Read");
    EXPECT_EQ(GateHost::Words(), (std::vector<std::uint32_t>{0x1800C9, 0x1800C9}));
    DeliverData(&view, 0x155); // the answer to whatever came before
    EXPECT_EQ(cells(&view, "CFG5"), 0u);
    // DEADT all set, AOUT CONF bit 2 (cell 5), COMERR clear.
    DeliverData(&view, 0x3E0);
    EXPECT_EQ(cells(&view, "CFG5"), 0x3E0u);
    EXPECT_EQ(label(&view, "CFG5"), QStringLiteral("0x03E0"));
    EXPECT_EQ(Current("AOUT_CONF"), QStringLiteral("1/8"));
    EXPECT_EQ(Current("DEADT"), QStringLiteral("4.25"));
    EXPECT_EQ(Current("COMERR_FAULT"), QStringLiteral("1"));
    EXPECT_TRUE(cell(&view, "CFG5", 5)->IsSet()) << "1/8 keeps the cells";
    EXPECT_EQ(GateHost::Words().size(), 2u);
}
