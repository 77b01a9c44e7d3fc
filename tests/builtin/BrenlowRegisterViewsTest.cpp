/*
 * Drives every register view through its real buttons and bit cells against FakeBrenlowHost, which
 * records each 16-bit word sent and answers reads from its registers array. kRegisterViews gives,
 * for each view, every row's pending code and its read and write command bytes. The tests check
 * the words sent, the pending code and where a reply is painted, that the tables keep write = read
 * + 0x10, and the caption text and order. A final test checks that captions stay whole when a
 * scroll area narrows the view.
 */
#include "BrenlowTestSupport.h"
#include "CBrenlowBaseView.h"
#include "CWrapBitCell.h"
#include "FakeBrenlowHost.h"

#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>

namespace {

using brenlowtest::click;
using brenlowtest::clickRowTo;
using brenlowtest::deliverReplies;
using brenlowtest::openView;
using brenlowtest::rowShows;

// One register row. code is the value PendingGroup() reports while this row's Read is awaited, and
// it can differ from the row index: VRS row 1 has code 1, but OFF/ON row 0 has code 3. read and
// write are the command bytes that become the high byte of the word sent.
struct ExpectedRow
{
    int code;
    int read;
    int write; // -1: no Write
};

struct ExpectedView
{
    const char* group;
    std::vector<ExpectedRow> rows;
};

// Every register row of the thirteen register views: row code, read and write command byte.
const std::vector<ExpectedView> kRegisterViews{
    {"Injector 1 Driver", {{0, 0x10, 0x20}, {3, 0x52, 0x62}, {6, 0x30, 0x40}}},
    {"Injector 2 Driver", {{0, 0x11, 0x21}, {3, 0x53, 0x63}, {6, 0x31, 0x41}}},
    {"Relay 1 Driver", {{0, 0x12, 0x22}, {3, 0x54, 0x64}, {6, 0x32, 0x42}}},
    {"Relay 2 Driver", {{0, 0x13, 0x23}, {3, 0x55, 0x65}, {6, 0x33, 0x43}}},
    {"Tachometer Driver", {{0, 0x14, 0x24}, {3, 0x56, 0x66}, {6, 0x34, 0x44}}},
    {"Lamp Driver", {{0, 0x15, 0x25}, {3, 0x57, 0x67}, {6, 0x35, 0x45}}},
    {"Battery Switch", {{0, 0x16, 0x26}, {3, 0x58, 0x68}}},
    {"O2 Heater Pre-Driver", {{0, 0x17, 0x27}, {3, 0x59, 0x69}, {6, 0x37, 0x47}}},
    {"Ignition 1 Pre-Driver", {{0, 0x18, 0x28}, {3, 0x5A, 0x6A}, {6, 0x38, 0x48}}},
    {"Ignition 2 Pre-Driver", {{0, 0x19, 0x29}, {3, 0x5B, 0x6B}, {6, 0x39, 0x49}}},
    {"Watchdog", {{0, 0x1A, 0x2A}, {3, 0x5C, 0x6C}, {6, 0x3A, 0x4A}}},
    {"VRS Parameters", {{0, 0x1B, 0x2B}, {1, 0x1C, 0x2C}, {2, 0x1D, 0x2D}, {3, 0x5D, 0x6D}, {6, 0x3B, 0x4B}}},
    {"OFF/ON Control & Rev #", {{3, 0x50, 0x60}, {4, 0x51, 0x61}, {6, 0x3D, 0x4D}, {7, 0x3E, 0x4E}, {8, 0x3F, -1}}},
};

// Each test gets a fresh fake host, and the host is installed only for the life of that test.
class BrenlowRegisterViews : public ::testing::Test
{
protected:
    FakeBrenlowHost host;
    ScopedBrenlowHost scoped{&host};
};

// Through the real buttons and cells: each row's Read sends its read word and makes its code
// pending; Write sends the write command with the cells as data; the chip's answer to a Read
// lands in that row and in no other.
TEST_F(BrenlowRegisterViews, EveryRowReadsWritesAndPaintsItself)
{
    for (const ExpectedView& expected : kRegisterViews) {
        SCOPED_TRACE(expected.group);
        auto view = openView(expected.group);
        ASSERT_TRUE(view);
        // With the view as reply target, deliverReplies() hands the view the chip's answer to the
        // last word sent, taken from host.registers for a read.
        host.replyTarget = view.get();
        ASSERT_EQ(view->RowCount(), static_cast<int>(expected.rows.size()));

        for (int r = 0; r < view->RowCount(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const ExpectedRow& row = expected.rows[static_cast<std::size_t>(r)];
            // Each row gets its own pattern, with bits 0 and 7 always set so both end cells are
            // exercised. Row 0 gives 0x83 and row 2 gives 0x89.
            const std::uint8_t pattern = static_cast<std::uint8_t>(0x81 | (1u << (r + 1)));

            // Only OFF/ON's revision row (read 0x3F, code 8) has no Write button.
            if (row.write < 0) {
                EXPECT_EQ(view->WriteButton(r), nullptr);
            } else {
                clickRowTo(*view, r, pattern);
                // Clearing first means the count below sees only the word sent by this click.
                host.words.clear();
                click(view->WriteButton(r));
                ASSERT_EQ(host.words.size(), 1u);
                // The write byte is the high byte and the cell pattern is the low byte. For
                // Injector 1 row 0 that is 0x20 << 8 | 0x83 = 0x2083.
                EXPECT_EQ(host.words[0], (row.write << 8) | pattern);
                deliverReplies();
                EXPECT_FALSE(view->ReplyPending());
                // The reply to a write clears nothing that was pending and repaints nothing, so
                // the row still shows the pattern that was written.
                EXPECT_EQ(rowShows(*view, r), pattern) << "a write's reply is not painted";
            }

            // Clear the row, let the chip hold a value, read it back.
            clickRowTo(*view, r, 0);
            // XOR with the row index gives each row a different nonzero value, such as 0x5A for
            // row 0 and 0x5B for row 1. Because row r was just cleared to 0, a paint into the
            // wrong row shows up.
            const std::uint8_t chipValue = static_cast<std::uint8_t>(0x5A ^ r);
            // The fake indexes its registers by read command byte, so this is the value it returns
            // for this row's read word.
            host.registers[static_cast<std::size_t>(row.read)] = chipValue;
            // Snapshot every row, so that after the reply only row r may differ from what it
            // showed before.
            std::vector<std::uint8_t> before;
            for (int other = 0; other < view->RowCount(); ++other)
                before.push_back(rowShows(*view, other));
            host.words.clear();
            click(view->ReadButton(r));
            ASSERT_EQ(host.words.size(), 1u);
            // A read word carries the read byte high and zero data low.
            EXPECT_EQ(host.words[0], row.read << 8);
            EXPECT_TRUE(view->ReplyPending());
            // The pending value is the row's code, not its index. This is what routes the reply to
            // the right row.
            EXPECT_EQ(view->PendingGroup(), row.code);
            deliverReplies();
            EXPECT_FALSE(view->ReplyPending());
            for (int other = 0; other < view->RowCount(); ++other) {
                // Only the row that was read takes the chip value. Every other row must still show
                // its snapshot.
                const std::uint8_t expectedShown = other == r ? chipValue : before[static_cast<std::size_t>(other)];
                EXPECT_EQ(rowShows(*view, other), expectedShown) << "row " << other;
            }
        }
    }
}

TEST_F(BrenlowRegisterViews, CommandBytesFollowTheScheme)
{
    for (const BrenlowViewTable* table : BrenlowRegisterTables::All()) {
        SCOPED_TRACE(table->className);
        for (const BrenlowRow& row : table->rows) {
            if (row.write == BrenlowWrite::Enabled) {
                // For Injector 1 row 0 the write command is 0x10 + 0x10 = 0x20. Rows without an
                // enabled Write are not held to this rule.
                EXPECT_EQ(row.writeCommand, row.readCommand + 0x10);
            }
            // ReadWord() must equal the read byte shifted into the high byte with zero data, the
            // same word the Read button sends.
            EXPECT_EQ(BrenlowRegisterTables::ReadWord(row), row.readCommand << 8);
        }
    }
}

TEST_F(BrenlowRegisterViews, CaptionsStandBitSevenLeftmost)
{
    auto battery = openView("Battery Switch");
    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->Cell(0, 7)->GetWindowText(), "HSD Mode");
    EXPECT_EQ(battery->Cell(0, 1)->GetWindowText(), "PWM Freq.\r\n1");
    EXPECT_EQ(battery->Cell(0, 0)->GetWindowText(), "PWM Freq.\r\n0");
    // Cell(row, bit) is indexed by bit number, but bit 7 is laid out to the left of bit 0 on
    // screen.
    EXPECT_LT(battery->Cell(0, 7)->mapToGlobal(QPoint()).x(), battery->Cell(0, 0)->mapToGlobal(QPoint()).x());

    auto watchdog = openView("Watchdog");
    ASSERT_TRUE(watchdog);
    EXPECT_EQ(watchdog->Cell(0, 0)->GetWindowText(), "Load\r\nTime\r\n 1");
    EXPECT_EQ(watchdog->Cell(1, 7)->GetWindowText(), "WDRF\r\nSH");

    auto vrs = openView("VRS Parameters");
    ASSERT_TRUE(vrs);
    // Row 3 repeats row 0's captions.
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(vrs->Cell(3, bit)->GetWindowText(), vrs->Cell(0, bit)->GetWindowText());
    // Section labels and group-box titles are found among the view's children, wherever they sit
    // in the layout.
    QStringList labels;
    for (const QLabel* label : vrs->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Manual Parameters"));
    EXPECT_TRUE(labels.contains("Misc. Parameters"));
    QStringList frames;
    for (const QGroupBox* box : vrs->findChildren<QGroupBox*>())
        frames << box->title();
    EXPECT_TRUE(frames.contains("VRS Registers"));
    EXPECT_TRUE(frames.contains("Status"));
}

// Written by hand the way a user would: only "HSD Mode" set.
TEST_F(BrenlowRegisterViews, BatterySwitchHsdModeWrite)
{
    auto view = openView("Battery Switch");
    ASSERT_TRUE(view);
    // Setting only bit 7 gives data 0x80, and Battery Switch's write byte 0x26 turns that into the
    // word 0x2680.
    QTest::mouseClick(view->Cell(0, 7), Qt::LeftButton);
    click(view->WriteButton(0));
    ASSERT_EQ(host.words.size(), 1u);
    EXPECT_EQ(host.words[0], 0x2680);
}

// However narrow the window, no caption is cut: long captions wrap inside their cell, and the
// form scrolls rather than squeezing a cell below its caption.
TEST_F(BrenlowRegisterViews, CaptionsStayWholeInANarrowWindow)
{
    QStringList groups;
    for (const ExpectedView& expected : kRegisterViews)
        groups << QString::fromLatin1(expected.group);
    // The test-mode view is added to the thirteen register views, so all fourteen views are
    // checked.
    groups << QStringLiteral("Test Mode Registers");
    for (const QString& group : groups) {
        SCOPED_TRACE(group.toStdString());
        auto view = openView(group);
        ASSERT_TRUE(view);
        // In a window that scrolls it, as the program's frame does.
        QScrollArea window;
        // With a resizable widget the view follows the window's width, so narrowing the window
        // narrows the cells until the view's minimum size makes the area scroll.
        window.setWidgetResizable(true);
        window.setWidget(view.get());
        window.show();
        // QScrollArea owns the widget set on it. Taking it back on scope exit keeps the test's
        // unique_ptr the only owner of the view.
        const auto release = qScopeGuard([&] { window.takeWidget(); }); // the test's
        for (const int width : {1100, 420}) {
            window.resize(width, 300);
            // Processing events lets the resize and the relayout reach every cell before any
            // caption is measured.
            QCoreApplication::processEvents();
            for (int row = 0; row < view->RowCount(); ++row) {
                for (int bit = 0; bit < 8; ++bit) {
                    // Every cell must be a CWrapBitCell, since only that class reports the
                    // rectangle its wrapped caption occupies.
                    auto* cell = qobject_cast<CWrapBitCell*>(view->Cell(row, bit));
                    ASSERT_NE(cell, nullptr);
                    const QRect area = cell->contentsRect();
                    // The caption's rectangle, computed for the cell's current contents area, must
                    // lie wholly inside that area at both widths.
                    EXPECT_TRUE(area.contains(cell->CaptionRect(area)))
                        << "width " << width << " row " << row << " bit " << bit << " "
                        << cell->ShownText().toStdString();
                }
            }
        }
    }
}

} // namespace
