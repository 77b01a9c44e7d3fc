/*
 * Tests CHexEdit, a line edit for hexadecimal values. The tests cover typed and pasted characters
 * being filtered and upper-cased, a digit limit, and a 0x prefix that no single key can break.
 * They also cover Convert showing the same value in decimal and returning to hex on the next real
 * edit, the context menu's states and commands, the per-mode palette, and the changed signal. Each
 * test gets a fresh shown, focused edit and an empty clipboard, so nothing carries over between
 * tests.
 */
#include "CHexEdit.h"
#include "ColorRef.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
struct HexEditFixture : ::testing::Test
{
    void SetUp() override
    {
        edit = std::make_unique<CHexEdit>();
        edit->show();
        edit->setFocus();
        QApplication::clipboard()->clear();
    }

    void setClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

    QAction* menuAction(QMenu* menu, const QString& label)
    {
        for (QAction* a : menu->actions())
            if (a->text() == label)
                return a;
        return nullptr;
    }

    std::unique_ptr<CHexEdit> edit;
};
} // namespace

TEST_F(HexEditFixture, TypingFiltersUpperCasesAndStopsAtTheLimit)
{
    // Only the a goes in, upper-cased. The spaces, g and x are all refused.
    QTest::keyClicks(edit.get(), "a g x");
    EXPECT_EQ(edit->text(), QStringLiteral("A"));
    QTest::keyClicks(edit.get(), "b3");
    // The b fits, but the 3 is refused because "AB" already fills the default limit.
    EXPECT_EQ(edit->text(), QStringLiteral("AB")); // limit 2
    edit->selectAll();
    // A typed digit replaces the selection, and the limit is judged on the result.
    QTest::keyClicks(edit.get(), "3");
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    QTest::keyClicks(edit.get(), "4");
    edit->selectAll();
    // The z is refused, but the selected "34" is still removed, which leaves the field empty.
    QTest::keyClicks(edit.get(), "z");
    EXPECT_EQ(edit->text(), QString());

    // setText is not held to the limit. Lowering the limit afterwards keeps the last digits:
    // "ABCD" becomes "CD", worth 0xCD.
    edit->setText(QStringLiteral("ABCD"));
    EXPECT_TRUE(edit->SetLimit(2));
    EXPECT_EQ(edit->text(), QStringLiteral("CD"));
    EXPECT_EQ(edit->GetValue(), 0xCDu);
}

TEST_F(HexEditFixture, EveryKeyboardPasteIsChecked)
{
    edit->SetLimit(4);
    // Valid text goes in whatever its length, upper-cased; the clipboard itself is untouched.
    setClipboard(QStringLiteral("0x1fab"));
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("0x1FAB"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0x1fab"));

    // Ctrl+V and Shift+Insert both refuse "0x1F" after "2". "x5" after a lone "0" completes a
    // prefix, and "zz" is refused. So is a 17-digit value, which needs more than 64 bits.
    struct Row
    {
        const char* start;
        int cursor;
        const char* paste;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* result;
    } rows[] = {
        {"2", 1, "0x1F", Qt::Key_V, Qt::ControlModifier, "2"},
        {"2", 1, "0x1F", Qt::Key_Insert, Qt::ShiftModifier, "2"},
        {"0", 1, "x5", Qt::Key_Insert, Qt::ShiftModifier, "0x5"},
        {"1", 1, "zz", Qt::Key_V, Qt::ControlModifier, "1"},
        {"", 0, "1FFFFFFFFFFFFFFFF", Qt::Key_V, Qt::ControlModifier, ""}, // over 64 bits
    };
    // Each row resets the text, caret and clipboard, so rows do not depend on each other.
    for (const Row& r : rows) {
        edit->setText(QString::fromLatin1(r.start));
        edit->setCursorPosition(r.cursor);
        setClipboard(QString::fromLatin1(r.paste));
        QTest::keyClick(edit.get(), r.key, r.mods);
        EXPECT_EQ(edit->text(), QString::fromLatin1(r.result)) << r.start << " <- " << r.paste;
    }
}

TEST_F(HexEditFixture, PrefixCannotBeBrokenByAnyKey)
{
    edit->SetLimit(8);
    struct Row
    {
        int s, e;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } rows[] = {
        {1, 1, Qt::Key_Backspace, Qt::NoModifier}, {0, 0, Qt::Key_Delete, Qt::NoModifier},
        {0, 1, Qt::Key_X, Qt::ControlModifier},    {0, 1, Qt::Key_Delete, Qt::ShiftModifier},
        {0, 0, Qt::Key_5, Qt::NoModifier},         {1, 1, Qt::Key_5, Qt::NoModifier},
        {1, 1, Qt::Key_Backspace, Qt::ControlModifier}, {0, 0, Qt::Key_Delete, Qt::ControlModifier},
        {0, 1, Qt::Key_Backspace, Qt::NoModifier},
    };
    // Every key in the table would remove or split only part of "0x", or put a digit in front of
    // or inside it. Each one must leave both the text and the value unchanged.
    for (const Row& r : rows) {
        edit->setText(QStringLiteral("0x12"));
        edit->setSelection(r.s, r.e - r.s);
        // An empty selection alone may not place the caret, so it is positioned explicitly.
        if (r.s == r.e)
            edit->setCursorPosition(r.s);
        QTest::keyClick(edit.get(), r.key, r.mods);
        EXPECT_EQ(edit->text(), QStringLiteral("0x12")) << r.key << " at " << r.s << "," << r.e;
        EXPECT_EQ(edit->GetValue(), 0x12u);
    }
    // Deleting the whole prefix at once is fine.
    edit->setSelection(0, 2);
    // Removing both prefix characters together is allowed and leaves "12".
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
}

TEST_F(HexEditFixture, ConvertKeepsTheValueItShows)
{
    edit->setText(QStringLiteral("1A"));
    // "1A" converts to "26" in decimal mode, with the same value, and the palette switches to the
    // decimal colours.
    edit->Convert();
    EXPECT_EQ(edit->text(), QStringLiteral("26"));
    EXPECT_FALSE(edit->IsHexMode());
    EXPECT_EQ(edit->GetValue(), 26u);
    EXPECT_EQ(edit->palette().color(QPalette::Base), fromColorRef(0xAAF4FB));
    EXPECT_EQ(edit->palette().color(QPalette::Text), fromColorRef(0x0A61C0));

    // An 8-bit word: FF shows as 255 and is still 255, not 0x255.
    edit->SetLimit(2);
    edit->setText(QStringLiteral("FF"));
    edit->Convert();
    EXPECT_EQ(edit->text(), QStringLiteral("255"));
    EXPECT_EQ(edit->GetValue(), 255u);

    // The next edit works on the hex text again.
    edit->setCursorPosition(3);
    // The backspace acts on the hex text "FF", not on "255": the result is "F", worth 0xF, back in
    // hex mode with the hex colour.
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    EXPECT_TRUE(edit->IsHexMode());
    EXPECT_EQ(edit->text(), QStringLiteral("F"));
    EXPECT_EQ(edit->GetValue(), 0xFu);
    EXPECT_EQ(edit->palette().color(QPalette::Base), fromColorRef(0xDCF7DB));

    // Converting back and a programmatic text both return to hex.
    edit->setText(QStringLiteral("10"));
    // "10" goes to "16" and then back to "0x10", because returning from decimal adds the prefix.
    edit->Convert();
    edit->Convert();
    EXPECT_EQ(edit->text(), QStringLiteral("0x10"));
    EXPECT_TRUE(edit->IsHexMode());
    edit->Convert();
    // A programmatic setText leaves decimal mode, and its text is read as hex: "20" is worth 0x20.
    edit->setText(QStringLiteral("20"));
    EXPECT_TRUE(edit->IsHexMode());
    EXPECT_EQ(edit->GetValue(), 0x20u);
}

TEST_F(HexEditFixture, AnEditThatChangesNothingKeepsTheDecimalText)
{
    edit->SetLimit(2);
    setClipboard(QStringLiteral("zz"));
    struct Row
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } rows[] = {
        {Qt::Key_G, Qt::NoModifier},        // refused character
        {Qt::Key_V, Qt::ControlModifier},   // refused paste
        {Qt::Key_Delete, Qt::NoModifier},   // nothing after the caret
        {Qt::Key_5, Qt::NoModifier},        // "AB" is at the limit
    };
    // Each row starts from "171", the decimal form of AB, with the caret at the end. A key that
    // would leave the hex text unchanged must keep the decimal display and the value 171.
    for (const Row& r : rows) {
        edit->setText(QStringLiteral("AB"));
        edit->Convert();
        edit->end(false);
        QTest::keyClick(edit.get(), r.key, r.mods);
        EXPECT_EQ(edit->text(), QStringLiteral("171")) << r.key;
        EXPECT_FALSE(edit->IsHexMode()) << r.key;
        EXPECT_EQ(edit->GetValue(), 171u) << r.key;
    }
    // A paste that goes in works on the hex text.
    edit->Convert();
    edit->setText(QStringLiteral("AB"));
    edit->Convert();
    // The whole decimal text is selected, and an accepted paste replaces it in hex mode as "0x1F".
    edit->selectAll();
    setClipboard(QStringLiteral("0x1f"));
    ASSERT_TRUE(edit->PasteChecked());
    EXPECT_EQ(edit->text(), QStringLiteral("0x1F"));
    EXPECT_TRUE(edit->IsHexMode());
}

TEST_F(HexEditFixture, ContextMenuStatesAndCommands)
{
    edit->SetLimit(8);
    edit->setText(QString());
    // The caller owns the returned menu. The test rebuilds it after each change, so its enabled
    // states match the current text and clipboard.
    std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
    QStringList labels;
    for (QAction* a : menu->actions())
        labels << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(labels, (QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All", "-",
                                   "Con&vert"}));
    // With empty text Convert is disabled, and with an empty clipboard Paste is disabled too.
    EXPECT_FALSE(menuAction(menu.get(), "Con&vert")->isEnabled());
    EXPECT_FALSE(menuAction(menu.get(), "&Paste")->isEnabled());

    // Paste from the menu upper-cases what goes in and leaves the clipboard alone.
    setClipboard(QStringLiteral("ab"));
    menu.reset(edit->CreateContextMenu());
    ASSERT_TRUE(menuAction(menu.get(), "&Paste")->isEnabled());
    menuAction(menu.get(), "&Paste")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("AB"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));

    menu.reset(edit->CreateContextMenu());
    // Convert from the menu acts like a direct call: "AB" shows as 171.
    menuAction(menu.get(), "Con&vert")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("171"));
    EXPECT_EQ(edit->GetValue(), 171u);

    edit->setText(QStringLiteral("0x12"));
    // With only the "0" of the prefix selected, Cut is disabled because it would break the prefix,
    // while Copy stays enabled.
    edit->setSelection(0, 1);
    menu.reset(edit->CreateContextMenu());
    EXPECT_FALSE(menuAction(menu.get(), "Cu&t")->isEnabled());
    EXPECT_TRUE(menuAction(menu.get(), "&Copy")->isEnabled());
    menuAction(menu.get(), "Select &All")->trigger();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("0x12"));
}

TEST_F(HexEditFixture, ModeColoursLeaveTheDisabledLookAlone)
{
    // A plain QLineEdit provides the reference for the disabled colours.
    const QLineEdit plainEdit;
    // In hex mode the active text and inactive base colours are the edit's own, unlike the
    // disabled ones checked below.
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), fromColorRef(0x84734A));
    EXPECT_EQ(edit->palette().color(QPalette::Inactive, QPalette::Base), fromColorRef(0xDCF7DB));
    // Disabled, the field greys out like any other.
    for (auto role : {QPalette::Text, QPalette::Base}) {
        EXPECT_EQ(edit->palette().color(QPalette::Disabled, role),
                  plainEdit.palette().color(QPalette::Disabled, role)) << role;
    }
}

TEST_F(HexEditFixture, ChangedSignalOnEveryChange)
{
    // Three emissions are expected: one for the typed key, one for setText and one for Convert,
    // even though Convert leaves the value unchanged.
    QSignalSpy spy(edit.get(), &CHexEdit::changed);
    QTest::keyClicks(edit.get(), "1");
    edit->setText(QStringLiteral("1A"));
    edit->Convert();
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(HexEditFixture, ValueReadOnAChangeSignalIsTheValueShown)
{
    // Owners keep a snapshot of the value for their send workers, taken on the change signals.
    std::vector<std::uint64_t> seen;
    // Both signals read GetValue at the moment they fire, including mid-conversion and during the
    // refused key's round trip through hex. Every reading must still be 0x1A.
    QObject::connect(edit.get(), &QLineEdit::textChanged, [&] { seen.push_back(edit->GetValue()); });
    QObject::connect(edit.get(), &CHexEdit::changed, [&] { seen.push_back(edit->GetValue()); });
    edit->setText(QStringLiteral("1A"));
    seen.clear();
    edit->Convert(); // 26, decimal
    QTest::keyClick(edit.get(), Qt::Key_G); // refused: back to hex for the key, then 26 again
    edit->Convert(); // 0x1A
    ASSERT_FALSE(seen.empty());
    for (std::uint64_t value : seen)
        EXPECT_EQ(value, 0x1Au);
}

TEST_F(HexEditFixture, MiddleClickPasteIsCheckedToo)
{
    QClipboard* clipboard = QApplication::clipboard();
    // Middle-click paste uses the primary selection, which only some platforms provide.
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "no primary selection on this platform";
    edit->SetLimit(8);
    edit->setText(QStringLiteral("12"));
    clipboard->setText(QStringLiteral("zz"), QClipboard::Selection);
    QTest::mouseClick(edit.get(), Qt::MiddleButton);
    // A refused selection paste leaves the text unchanged.
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    clipboard->setText(QStringLiteral("ab"), QClipboard::Selection);
    edit->setCursorPosition(2);
    // Clicking near the right edge places the insertion point after "12", so the accepted "ab"
    // lands there upper-cased.
    QTest::mouseClick(edit.get(), Qt::MiddleButton, Qt::NoModifier, QPoint(edit->width() - 2, edit->height() / 2));
    EXPECT_EQ(edit->text(), QStringLiteral("12AB"));
}
