// A form built from its spec and driven through its widgets: clicks, lists, radios, hex
// fields, and replies matched to the frames that asked for them.

#include "CColorStatic.h"
#include "CHexEdit.h"
#include "CRegisterForm.h"
#include "CRegisterRowsView.h"
#include "FakeWire.h"
#include "FieldBinding.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace regrows;

// Lets gtest print QString values as quoted text in failure messages, such as the step lists
// compared below.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Builds n names of prefix plus index, e.g. named("R", 3) gives R0, R1, R2; an empty prefix gives
// bare numbers.
std::vector<QString> named(const QString& prefix, int n)
{
    std::vector<QString> out;
    for (int i = 0; i < n; ++i)
        out.push_back(prefix + QString::number(i));
    return out;
}

// Row 0: a register with a radio pair on cells 1-2 and a following list on cells 4-5;
// row 1: its read-only flag row; row 2: a hex-edited register whose Read paints row 3.
FormSpec spec()
{
    FormSpec s;
    RowSpec reg;
    reg.key = QStringLiteral("REG");
    reg.title = QStringLiteral("Register");
    reg.captions = named(QStringLiteral("R"), 8);
    // An empty caption leaves cell 6 without a cell widget, which the first test checks.
    reg.captions[6] = QString();
    reg.buttons = ReadButton | WriteButton | SeqButton | ClearButton;
    reg.readWord = 0x0A000000;
    reg.writeWord = 0x4A000000;
    reg.seqName = QStringLiteral("Regulator Reg Write");
    reg.valueFormat = QStringLiteral("0x%04X");
    s.rows.push_back(reg);

    RowSpec flags;
    flags.key = QStringLiteral("FLAGS");
    flags.title = QStringLiteral("Flags");
    flags.captions = named(QStringLiteral("F"), 6);
    // All six flag cells are read-only: clicks leave them alone and only a read reply sets them.
    flags.readOnlyMask = 0x3F;
    flags.buttons = ReadButton;
    flags.readWord = 0x8A000000;
    s.rows.push_back(flags);

    RowSpec ram;
    ram.key = QStringLiteral("RAM");
    ram.title = QStringLiteral("RAM");
    ram.captions = named(QString(), 24);
    ram.buttons = ReadButton | WriteButton;
    ram.readWord = 0x01000000;
    ram.writeWord = 0x41000000;
    // A Read on this row is painted into row 3, the read-only copy added next, so the edited value
    // stays put.
    ram.paintRow = 3;
    s.rows.push_back(ram);
    // The copy keeps the 24 captions but has no buttons, no frame words and paints nowhere else.
    RowSpec ramRead = ram;
    ramRead.key = QStringLiteral("RAMREAD");
    ramRead.title = QStringLiteral("RAM read");
    ramRead.readOnlyMask = 0xFFFFFF;
    ramRead.buttons = 0;
    ramRead.readWord.reset();
    ramRead.writeWord.reset();
    ramRead.paintRow = -1;
    s.rows.push_back(ramRead);

    FieldSpec radios;
    radios.kind = FieldSpec::Kind::Radio;
    radios.key = QStringLiteral("MODE");
    radios.title = QStringLiteral("Mode");
    radios.row = 0;
    radios.cells = {1, 2};
    // One radio per pattern of cells 1 and 2, code bit 0 on cell 1, so both sets the two cells.
    radios.entries = {{"off", 0}, {"low", 1}, {"high", 2}, {"both", 3}};
    s.fields.push_back(radios);

    FieldSpec list;
    list.key = QStringLiteral("LEVEL");
    list.title = QStringLiteral("Level");
    list.row = 0;
    list.cells = {4, 5};
    list.entries = FieldBinding::Positional({"a", "b", "c", "d"});
    // followsCells makes a click on cell 4 or 5 move the list to the pattern now in the cells; the
    // radios above do not follow.
    list.followsCells = true;
    list.inRowBox = true;
    s.fields.push_back(list);

    // The test expects this edit to take 6 characters and to set the cells of row 2.
    s.hexFields.push_back({QStringLiteral("HEX"), QStringLiteral("Ram A Hex Value"), 2, 6});

    CommandSpec cmd;
    cmd.group = QStringLiteral("Other");
    cmd.caption = QStringLiteral("Send");
    cmd.key = QStringLiteral("CMD");
    // Both words are sent, in this order, by one click on the command.
    cmd.words = {0x49000010, 0x47000000};
    cmd.seqName = QStringLiteral("Wake On Spi Write");
    cmd.seqValue = QStringLiteral("49000010");
    s.commands.push_back(cmd);
    return s;
}

class TestRowsView : public CRegisterRowsView
{
public:
    explicit TestRowsView(const FormSpec& s) : CRegisterRowsView(s, nullptr, 32) {}

    std::vector<std::uint32_t> sent;
    QStringList steps;
    bool sendResult = true;

    // Lays the word out one element per bit, bit 0 first, in a 144-element buffer whose other
    // elements stay 0, e.g. 0x21 sets elements 0 and 5; count is the bit count handed to the view.
    void Reply(std::uint32_t word, WPARAM count = 32)
    {
        BitVector reply(144, 0);
        for (int i = 0; i < 32; ++i)
            reply[std::size_t(i)] = (word >> i) & 1u;
        Deliver(count, reply.data(), reply.size());
    }
    void Deliver(WPARAM count, const std::uint8_t* bytes, std::size_t size) { FakeWire::Deliver(this, count, bytes, size); }

protected:
    // Each frame is logged and FakeWire is told of the send; a false result makes the view treat
    // the frame as failed, so it awaits no reply for it.
    bool SendFrame(std::uint32_t word) override
    {
        sent.push_back(word);
        FakeWire::Send(sendResult);
        return sendResult;
    }
    void RecordStep(const QString& entry) override { steps << entry; }
};

class RegisterRowsViewTest : public ::testing::Test
{
protected:
    // Each test gets a freshly built and shown view, so no pending read or cell state carries
    // over.
    void SetUp() override
    {
        view = std::make_unique<TestRowsView>(spec());
        view->InitialUpdate();
        view->show();
    }
    // Finds a widget by its object name, failing the test but still returning null when none is
    // found.
    template <typename T = QWidget>
    T* w(const QString& name)
    {
        T* found = view->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name) { QTest::mouseClick(w(name), Qt::LeftButton); }
    void clickRadio(const QString& name)
    {
        QWidget* radio = w(name);
        // Clicked near its left edge at half height rather than at the centre that mouseClick uses
        // by default.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    }
    bool set(const QString& cell) { return w<CColorStatic>(cell)->IsSet(); }
    // Reads a row's cells through the form; a position with no cell widget, such as a hidden
    // caption, counts as clear.
    std::vector<bool> cells(int row)
    {
        std::vector<bool> out;
        for (int k = 0; k < view->Model().Spec().rows[row].Width(); ++k) {
            CColorStatic* c = view->Form()->Cell(row, k);
            out.push_back(c && c->IsSet());
        }
        return out;
    }

    std::unique_ptr<TestRowsView> view;
};

} // namespace

TEST_F(RegisterRowsViewTest, CellsRadiosAndListsEditTheWordThatWriteSends)
{
    EXPECT_EQ(view->Form()->Cell(0, 6), nullptr); // hidden
    EXPECT_TRUE(w<QAbstractButton>(QStringLiteral("MODE.0"))->isChecked());
    // No cell is set yet, shown through the row's 0x%04X format.
    EXPECT_EQ(w<QLabel>(QStringLiteral("REG.value"))->text(), QStringLiteral("0x0000"));

    click(QStringLiteral("REG.cell.7"));
    clickRadio(QStringLiteral("MODE.3"));
    EXPECT_TRUE(set(QStringLiteral("REG.cell.1")));
    EXPECT_TRUE(set(QStringLiteral("REG.cell.2")));
    auto* level = w<QComboBox>(QStringLiteral("LEVEL.list"));
    level->setCurrentIndex(2);
    // setCurrentIndex alone emits no activated signal, so the test emits it as a user's choice
    // would.
    Q_EMIT level->activated(2);
    EXPECT_TRUE(set(QStringLiteral("REG.cell.5")));
    // Cell 7 (0x80), radio both on cells 1-2 (0x06) and entry c, code 2 on cells 4-5 (0x20), give
    // 0xA6.
    EXPECT_EQ(w<QLabel>(QStringLiteral("REG.value"))->text(), QStringLiteral("0x00A6"));

    click(QStringLiteral("REG.Write"));
    click(QStringLiteral("REG.Seq"));
    // Write ORs the row into writeWord, 0x4A000000 | 0xA6; Seq sends nothing and only records the
    // sequence name with that word in hex.
    EXPECT_EQ(view->sent, (std::vector<std::uint32_t>{0x4A0000A6}));
    EXPECT_EQ(view->steps, QStringList{QStringLiteral("Regulator Reg Write,4A0000A6")});

    // A cell click brings the following list along; the radios stay as chosen.
    click(QStringLiteral("REG.cell.4"));
    // Cell 4 joins the already set cell 5, pattern 3, so the list moves to entry d.
    EXPECT_EQ(level->currentIndex(), 3);
    click(QStringLiteral("REG.cell.1"));
    EXPECT_TRUE(w<QAbstractButton>(QStringLiteral("MODE.3"))->isChecked());

    // Read-only cells ignore clicks; Clear Bits empties the row and sends nothing.
    click(QStringLiteral("FLAGS.cell.2"));
    EXPECT_FALSE(set(QStringLiteral("FLAGS.cell.2")));
    view->sent.clear();
    click(QStringLiteral("REG.Clear"));
    EXPECT_TRUE(view->sent.empty());
    EXPECT_EQ(view->Model().Value(0), 0u);
    // Clearing also brings the list back to entry a, code 0.
    EXPECT_EQ(level->currentIndex(), 0);
}

TEST_F(RegisterRowsViewTest, EachReplyPaintsOnlyTheRowItsReadAskedFor)
{
    click(QStringLiteral("REG.cell.0"));
    click(QStringLiteral("REG.Write"));
    click(QStringLiteral("FLAGS.Read"));
    click(QStringLiteral("REG.Read"));
    // Three frames go out, the write and then the two reads, and each reply is matched to the
    // frame at its position.
    EXPECT_EQ(view->sent, (std::vector<std::uint32_t>{0x4A000001, 0x8A000000, 0x0A000000}));
    EXPECT_TRUE(view->ReplyPending());

    // The write's echo comes first and is shown nowhere.
    view->Reply(0x00000001);
    EXPECT_EQ(cells(1), std::vector<bool>(6, false));
    // Then the flags, then the register.
    view->Reply(0x00000021);
    // 0x21 sets bits 0 and 5 in the flags row only; the register's clicked cell 0 is untouched
    // until its own reply.
    EXPECT_EQ(cells(1), (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_TRUE(set(QStringLiteral("REG.cell.0")));
    view->Reply(0x000000B0);
    // 0xB0 sets bits 4, 5 and 7; bit 0 from the click is gone, and cells 4-5 move the list to d.
    EXPECT_EQ(cells(0), (std::vector<bool>{false, false, false, false, true, true, false, true}));
    EXPECT_EQ(w<QComboBox>(QStringLiteral("LEVEL.list"))->currentIndex(), 3);
    EXPECT_EQ(cells(1), (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_FALSE(view->ReplyPending());

    // Replies nobody waits for change nothing.
    view->Reply(0xFFFFFFFF);
    EXPECT_EQ(view->Model().Value(1), 0x21u);
}

TEST_F(RegisterRowsViewTest, StatusPacketsRecordsAndFailedSendsNeverCompleteARead)
{
    click(QStringLiteral("REG.Read"));
    view->Reply(0xFF, 0);         // firmware record
    view->Reply(0xFF, 5 << 16);   // status packet
    // Neither packet counts as the reply, so the read still waits for the next one.
    EXPECT_TRUE(view->ReplyPending());
    view->Reply(0x80);
    EXPECT_TRUE(set(QStringLiteral("REG.cell.7")));

    view->sendResult = false;
    click(QStringLiteral("FLAGS.Read"));
    // A failed send leaves nothing pending, so the next reply is matched to no read and row 1
    // stays 0.
    EXPECT_FALSE(view->ReplyPending());
    view->sendResult = true;
    view->Reply(0x3F); // the reply of some other view's frame
    EXPECT_EQ(view->Model().Value(1), 0u);
}

TEST_F(RegisterRowsViewTest, HidingTheViewForgetsWhatItWaitedFor)
{
    click(QStringLiteral("FLAGS.Read"));
    // Hiding drops the pending read, so the reply after showing again is ignored.
    view->hide();
    view->show();
    EXPECT_FALSE(view->ReplyPending());
    view->Reply(0x3F);
    EXPECT_EQ(view->Model().Value(1), 0u);
}

TEST_F(RegisterRowsViewTest, LongRepliesAreCutToTheStoreAndShortOnesKeepTheRest)
{
    BitVector big(200, 1);
    click(QStringLiteral("REG.Read"));
    view->Deliver(200, big.data(), big.size());
    // A 200-bit reply is cut to the 32 bits kept, and the 8-bit row takes its low 8, all ones.
    EXPECT_EQ(view->ReplyBits().size(), 32u);
    EXPECT_EQ(view->Model().Value(0), 0xFFu);
    const std::uint8_t two[2] = {0, 0};
    click(QStringLiteral("REG.Read"));
    view->Deliver(2, two, sizeof two);
    // Only the first two bits are replaced with zeros; the other 30 stay from the previous reply,
    // giving 0xFFFFFFFC and row value 0xFC.
    EXPECT_EQ(view->ReplyWord(), 0xFFFFFFFCu);
    EXPECT_EQ(view->Model().Value(0), 0xFCu);
}

TEST_F(RegisterRowsViewTest, HexFieldSetsCellsAndACellClickWritesTheRowBack)
{
    auto* hex = w<CHexEdit>(QStringLiteral("HEX.edit"));
    EXPECT_EQ(hex->Limit(), 6);
    hex->setText(QStringLiteral("123456"));
    click(QStringLiteral("HEX.set"));
    click(QStringLiteral("RAM.Write"));
    // Set puts 0x123456 into row 2, and Write sends 0x41000000 | 0x123456.
    EXPECT_EQ(view->sent, (std::vector<std::uint32_t>{0x41123456}));
    click(QStringLiteral("RAM.cell.3"));
    // Toggling cell 3 turns the low digit 6 (0110) into e (1110), and the edit follows the row, in
    // lower case.
    EXPECT_EQ(hex->text(), QStringLiteral("12345e"));

    // Read paints the separate read-back row, not the edited one.
    view->Reply(0x41123456); // the write's echo
    click(QStringLiteral("RAM.Read"));
    view->Reply(0x00000F0F);
    // The reply goes into row 3 as paintRow says, while row 2 keeps the edited 0x12345E.
    EXPECT_EQ(view->Model().Value(3), 0x000F0Fu);
    EXPECT_EQ(view->Model().Value(2), 0x12345Eu);
}

TEST_F(RegisterRowsViewTest, CommandsSendTheirWordsAndRecordTheirStep)
{
    QWidget* box = view->Form()->CommandBox(QStringLiteral("Other"));
    ASSERT_NE(box, nullptr);
    // The command button sits in the box of its group.
    EXPECT_EQ(w(QStringLiteral("CMD"))->parentWidget(), box);
    click(QStringLiteral("CMD"));
    click(QStringLiteral("CMD.Seq"));
    EXPECT_EQ(view->sent, (std::vector<std::uint32_t>{0x49000010, 0x47000000}));
    // The step records seqValue, not the words sent.
    EXPECT_EQ(view->steps, QStringList{QStringLiteral("Wake On Spi Write,49000010")});
    // Replies to commands are nobody's read.
    view->Reply(0xFF);
    view->Reply(0xFF);
    EXPECT_EQ(view->Model().Value(0), 0u);
}

// A list tied to no row can stand in a command box, before its buttons; long boxes take more
// lines; an owner may add widgets of its own.
TEST(RegisterRowsFormTest, ACommandBoxHoldsListsLinesAndTheOwnersWidgets)
{
    FormSpec s = FormSpec::Empty(7);
    FieldSpec list;
    list.key = QStringLiteral("SPEED");
    list.title = QStringLiteral("Speed:");
    list.group = QStringLiteral("Box");
    list.entries = FieldBinding::Positional({"slow", "fast"});
    s.fields.push_back(list);
    for (int i = 0; i < 3; ++i) {
        CommandSpec c;
        c.group = QStringLiteral("Box");
        c.caption = QStringLiteral("Go %1").arg(i);
        c.key = QStringLiteral("GO%1").arg(i);
        c.id = i;
        c.newLine = i == 2;
        s.commands.push_back(c);
    }
    TestRowsView view(s);
    view.InitialUpdate();
    view.show();
    QWidget* box = view.Form()->CommandBox(QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    auto* combo = view.findChild<QComboBox*>(QStringLiteral("SPEED.list"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->parentWidget(), box);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    // The choice is stored as the selection of field 0, the only field of this form.
    EXPECT_EQ(view.Model().Selection(0), 1);

    auto* extra = new QLabel(QStringLiteral("mine"));
    EXPECT_TRUE(view.Form()->AddToCommandBox(QStringLiteral("Box"), extra));
    EXPECT_EQ(extra->parentWidget(), box);
    QLabel stray;
    // An unknown group adds nothing and returns false.
    EXPECT_FALSE(view.Form()->AddToCommandBox(QStringLiteral("No such box"), &stray));
    // Lets the layouts place the widgets before their positions are compared.
    QCoreApplication::processEvents();
    const auto top = [&](const char* name) { return view.findChild<QWidget*>(QString::fromLatin1(name))->y(); };
    // GO0 and GO1 share the first line; newLine on GO2 starts a second one below it.
    EXPECT_EQ(top("GO0"), top("GO1"));
    EXPECT_GT(top("GO2"), top("GO1"));
    EXPECT_EQ(extra->y(), top("GO2")); // on the last line
    EXPECT_LT(combo->x(), view.findChild<QWidget*>(QStringLiteral("GO0"))->x());
}

// Cells of one form are equally high, whichever row holds the captions of more lines, also
// after a caption changes.
TEST(RegisterRowsFormTest, CellsOfOneFormShareOneHeight)
{
    FormSpec s;
    for (const char* key : {"ONE", "TWO"}) {
        RowSpec row;
        row.key = QString::fromLatin1(key);
        row.title = row.key;
        row.captions = named(QStringLiteral("C"), 6);
        s.rows.push_back(row);
    }
    // Row 1 gets a two-line caption, so the cells of both rows must take its height.
    s.rows[1].captions[3] = QStringLiteral("TWO\r\nLINES");
    TestRowsView view(s);
    view.InitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto heights = [&] {
        QCoreApplication::processEvents();
        std::set<int> out;
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 6; ++k)
                out.insert(view.Form()->Cell(r, k)->height());
        return out;
    };
    ASSERT_EQ(heights().size(), 1u);
    const int two = *heights().begin();
    // Row 0 now holds the tallest caption, three lines.
    view.Form()->Cell(0, 0)->SetWindowText(QStringLiteral("THREE\r\nLINES\r\nNOW"));
    // The other row grows with it.
    EXPECT_TRUE(waitUntil([&] { return view.Form()->Cell(1, 5)->height() > two; }, 2000));
    EXPECT_EQ(heights().size(), 1u);
}
