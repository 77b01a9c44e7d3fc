/*
 * Exercises the host's widgets under Qt Test and GoogleTest: the SPI word bar's bit lamps and port
 * buttons, the device tree inside CFileView, the palettes of every application look, and the
 * FormSpacing helpers that tighten a form to fit a height. The file-view tests start from
 * TestEnvironment::reset and depend on a round trip through ExpandedDevicesFile: a new view opens
 * the roots the file lists, and the tests expect the list written back once the view is destroyed,
 * which is why such views live in their own block before the file is read. Widgets whose geometry
 * matters are shown and awaited with qWaitForWindowExposed before positions, clicks or hovers are
 * checked. The look tests end by applying kDefault so later tests see the usual palette.
 */
#include "AppPaths.h"
#include "ApplicationLook.h"

#include <QPushButton>
#include "BrenlowViewClasses.h"
#include "CColorStatic.h"
#include "CFileView.h"
#include "CSpiWordBar.h"
#include "CViewTree.h"
#include "ExpandedDevicesFile.h"
#include "FormSpacing.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "TextFile.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// ---- Word bar ---------------------------------------------------------------------------

namespace {
// Counts the shown lamps of one row, sent or received, over all kBits cells; a hidden lamp among
// bits 0 to 7 is reported as a failure without stopping the count, since those bits are expected
// to stay shown at every word length the tests set.
int visibleCount(const CSpiWordBar& bar, bool sent)
{
    int n = 0;
    for (int i = 0; i < CSpiWordBar::kBits; ++i) {
        CColorStatic* c = sent ? bar.sentCell(i) : bar.receivedCell(i);
        if (!c->isHidden())
            ++n;
        else if (i < 8)
            ADD_FAILURE() << "bit " << i << " hidden";
    }
    return n;
}
} // namespace

TEST(SpiWordBar, WordLengthSequence)
{
    CSpiWordBar bar;
    bar.show();
    struct Step
    {
        int n;
        int visible;
    };
    // Each step pairs a requested word length with the lamps expected: 8, 16, 24, 32 and 40 show
    // as asked, 12 shows 8 and 48 shows 40, so the bar is expected to drop a partial byte and stop
    // at 40 bits.
    const Step steps[] = {{32, 32}, {8, 8}, {12, 8}, {40, 40}, {48, 40}, {16, 16}, {24, 24}};
    for (const Step& s : steps) {
        bar.SetWordLength(s.n);
        EXPECT_EQ(visibleCount(bar, true), s.visible) << s.n;
        EXPECT_EQ(visibleCount(bar, false), s.visible) << s.n;
        // Visible lamps are always the low bits.
        for (int i = 0; i < CSpiWordBar::kBits; ++i)
            ASSERT_EQ(!bar.sentCell(i)->isHidden(), i < s.visible) << s.n << " bit " << i;
    }
    // Checked after the last step, so changing the word length must leave every cell labelled with
    // its own bit number.
    for (int i = 0; i < CSpiWordBar::kBits; ++i) {
        EXPECT_EQ(bar.sentCell(i)->GetWindowText(), QString::number(i));
        EXPECT_EQ(bar.receivedCell(i)->GetWindowText(), QString::number(i));
    }
}

TEST(SpiWordBar, LampsAreReadOnlyAndLaidOutMsbLeft)
{
    CSpiWordBar bar;
    bar.SetWordLength(40);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Bit 39 lies left of bit 0 and bit 8 left of bit 7, so higher bits are drawn further left.
    EXPECT_LT(bar.sentCell(39)->x(), bar.sentCell(0)->x());
    EXPECT_LT(bar.sentCell(8)->x(), bar.sentCell(7)->x());
    // The byte gap is wider than the step between two bits of one byte.
    const int step = bar.sentCell(0)->x() - bar.sentCell(1)->x();
    EXPECT_GE(bar.sentCell(7)->x() - bar.sentCell(8)->x(), step + 8);
    // The received row shares the sent row's columns and sits below it.
    EXPECT_EQ(bar.receivedCell(5)->x(), bar.sentCell(5)->x());
    EXPECT_GT(bar.receivedCell(5)->y(), bar.sentCell(5)->y());

    // Clicking any lamp or either legend cell must leave its background colour as it was.
    for (CColorStatic* cell : {bar.sentCell(3), bar.receivedCell(20), bar.legendCell(0), bar.legendCell(1)}) {
        const std::uint32_t before = cell->BkColor();
        QTest::mouseClick(cell, Qt::LeftButton);
        EXPECT_EQ(cell->BkColor(), before);
    }
    EXPECT_EQ(bar.legendCell(0)->BkColor(), 0xFFFFFFu);
    EXPECT_EQ(bar.legendCell(1)->BkColor(), 0xFAC896u);
    // The port buttons start hidden with SPI 0 checked; ShowPortButtons(true) must reveal them
    // before SPI 1 can take a click.
    EXPECT_TRUE(bar.spi0()->isHidden());
    EXPECT_TRUE(bar.spi1()->isHidden());
    EXPECT_TRUE(bar.spi0()->isChecked());
    EXPECT_EQ(bar.spi0()->text(), QStringLiteral("SPI 0"));

    // The spy is attached before the click so the one portCommand it causes is caught, with
    // kIdSpi1 as its first argument.
    QSignalSpy ports(&bar, &CSpiWordBar::portCommand);
    bar.ShowPortButtons(true);
    QTest::mouseClick(bar.spi1(), Qt::LeftButton);
    ASSERT_EQ(ports.count(), 1);
    EXPECT_EQ(ports.at(0).at(0).toInt(), CSpiWordBar::kIdSpi1);
}

// ---- Device tree ------------------------------------------------------------------------

TEST(ViewTree, GroupDisplayNames)
{
    // Each row pairs a full group name with the shown one: a name without an underscore is kept,
    // otherwise everything up to and including the first underscore is dropped, so "A_B_C" shows
    // "B_C" and "X_" shows nothing.
    const std::pair<const char*, const char*> rows[] = {
        {"Amux", "Amux"}, {"A_B", "B"}, {"A_B_C", "B_C"}, {"_X", "X"}, {"X_", ""}};
    for (const auto& [full, shown] : rows)
        EXPECT_EQ(CViewTree::GroupDisplayName(QString::fromLatin1(full)), QString::fromLatin1(shown)) << full;
}

namespace {
// Returns the first top-level item whose column-0 text equals name, or nullptr; among same-named
// roots only the first is ever found.
QTreeWidgetItem* root(CViewTree* tree, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    return nullptr;
}

// Puts text as the raw contents of the remembered-expansion file, so a test can list names that
// match no root; the empty write through ExpandedDevicesFile comes first, at the same path.
void writeExpanded(const QString& text)
{
    const QString path = ExpandedDevicesFile::path();
    ExpandedDevicesFile::write(path, {});
    TextFile::writeText(path, text);
}
} // namespace

TEST(FileView, BuiltInRootsAndRememberedExpansion)
{
    TestEnvironment::reset();
    // Caddox is listed as expanded and NoSuchDevice names no root; the view must open Caddox and
    // skip the unknown line.
    writeExpanded(QStringLiteral("Caddox\nNoSuchDevice\n"));
    auto view = std::make_unique<CFileView>();
    CViewTree* tree = view->tree();
    // Three built-in roots in a fixed order, before any plug-in device is added.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Generic"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Caddox"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("Brenlow"));
    QTreeWidgetItem* generic = root(tree, "Generic");
    ASSERT_EQ(generic->childCount(), 2);
    EXPECT_EQ(generic->child(0)->text(0), QStringLiteral("Single Command"));
    EXPECT_EQ(generic->child(1)->text(0), QStringLiteral("Batch Commands"));
    EXPECT_TRUE(generic->font(0).bold());
    // The built-in family lists what the built-in views offer.
    EXPECT_EQ(root(tree, "Brenlow")->childCount(), BrenlowViewClasses::groups(QStringLiteral("Brenlow")).size());
    EXPECT_EQ(root(tree, "Caddox")->childCount(), BrenlowViewClasses::groups(QStringLiteral("Caddox")).size());
    // Generic opens expanded although the file does not list it, while Brenlow, unlisted, stays
    // closed.
    EXPECT_TRUE(generic->isExpanded());
    EXPECT_TRUE(root(tree, "Caddox")->isExpanded());
    EXPECT_FALSE(root(tree, "Brenlow")->isExpanded());

    // A plug-in device adds a root after the built-in ones; its group "Chan_Setup" shows as
    // "Setup" while groupName still returns the full name.
    view->AddPluginDevice(QStringLiteral("Pallix"), {QStringLiteral("Micro Code"), QStringLiteral("Chan_Setup")});
    QTreeWidgetItem* pallix = root(tree, "Pallix");
    ASSERT_NE(pallix, nullptr);
    EXPECT_EQ(pallix->child(1)->text(0), QStringLiteral("Setup"));
    EXPECT_EQ(CViewTree::groupName(pallix->child(1)), QStringLiteral("Chan_Setup"));
}

TEST(FileView, BrenlowTestModeGroupFollowsItsMarker)
{
    // Runs once without and once with the marker file; the only difference expected is a 14th
    // Brenlow group after the 13 fixed ones, and Caddox keeps 11 groups in both passes.
    for (bool marker : {false, true}) {
        TestEnvironment::reset();
        if (marker) {
            // Opening for writing creates an empty file; nothing is written, so only its existence
            // matters here.
            QFile f(AppPaths::mapDriveC(u"C:\\BrenlowTM.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        CFileView view;
        QTreeWidgetItem* brenlow = root(view.tree(), "Brenlow");
        ASSERT_EQ(brenlow->childCount(), marker ? 14 : 13);
        EXPECT_EQ(brenlow->child(12)->text(0), QStringLiteral("OFF/ON Control & Rev #"));
        EXPECT_EQ(root(view.tree(), "Caddox")->childCount(), 11);
        if (marker) {
            EXPECT_EQ(brenlow->child(13)->text(0), QStringLiteral("Test Mode Registers"));
        }
    }
}

TEST(FileView, ClicksOnGroupsOpenTheFullNameAndRootsDoNothing)
{
    TestEnvironment::reset();
    CFileView view;
    view.AddPluginDevice(QStringLiteral("Pallix"), {QStringLiteral("Micro Code"), QStringLiteral("Chan_Setup")});
    view.resize(300, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CViewTree* tree = view.tree();
    QTreeWidgetItem* pallix = root(tree, "Pallix");
    pallix->setExpanded(true);
    QSignalSpy spy(&view, &CFileView::groupClicked);
    // Scrolls the item into view, then clicks the centre of its row in viewport coordinates so the
    // press lands on that item.
    auto click = [&](QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };
    // A group click emits groupClicked with the root's name and the group's full name, not the
    // shown "Setup".
    click(pallix->child(1));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Pallix"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Chan_Setup"));
    click(root(tree, "Generic")->child(1));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("Generic"));
    EXPECT_EQ(spy.at(1).at(1).toString(), QStringLiteral("Batch Commands"));
    // Clicking a root emits nothing, so the count stays at 2.
    click(pallix);
    EXPECT_EQ(spy.count(), 2);
    // Moving the selection with the keyboard does not switch views.
    tree->setFocus();
    tree->setCurrentItem(root(tree, "Generic")->child(0));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(spy.count(), 2);
}

TEST(FileView, SavesEveryExpandedRootEvenWhenScrolledAway)
{
    TestEnvironment::reset();
    {
        CFileView view;
        // Thirty plug-in roots in a 200-pixel-high view push Brenlow out of sight once scrolled to
        // the bottom, so the saved list must not depend on which rows are visible.
        for (int i = 0; i < 30; ++i)
            view.AddPluginDevice(QStringLiteral("Dev%1").arg(i), {QStringLiteral("A"), QStringLiteral("B")});
        view.resize(250, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        CViewTree* tree = view.tree();
        root(tree, "Generic")->setExpanded(false);
        root(tree, "Brenlow")->setExpanded(true);
        tree->scrollToBottom();
        ASSERT_GT(tree->verticalScrollBar()->value(), 0);
    }
    // The view was destroyed at the end of the block; the file holds Brenlow alone because Generic
    // was collapsed, Caddox was never listed and no plug-in root was opened.
    QFile f(ExpandedDevicesFile::path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Brenlow\n"));
    f.close();
    // "Generic" opens expanded again at the next start.
    CFileView again;
    // Brenlow comes back from the file; Generic opens expanded whatever was saved.
    EXPECT_TRUE(root(again.tree(), "Generic")->isExpanded());
    EXPECT_TRUE(root(again.tree(), "Brenlow")->isExpanded());
}

TEST(FileView, SameNamedRootsFollowTheListEachAndAFailedSaveIsSilent)
{
    TestEnvironment::reset();
    // With the single line "Twin", every root of that name must open expanded, not only the first.
    writeExpanded(QStringLiteral("Twin\n"));
    {
        CFileView view;
        view.AddPluginDevice(QStringLiteral("Twin"), {QStringLiteral("Config")});
        view.AddPluginDevice(QStringLiteral("Twin"), {QStringLiteral("Micro Code")});
        CViewTree* tree = view.tree();
        // Three built-in roots plus the two Twin devices at indexes 3 and 4.
        ASSERT_EQ(tree->topLevelItemCount(), 5);
        EXPECT_TRUE(tree->topLevelItem(3)->isExpanded());
        EXPECT_TRUE(tree->topLevelItem(4)->isExpanded());
        // Collapsing one Twin leaves the other open, so Twin is still saved, once, after the
        // expanded Generic.
        tree->topLevelItem(3)->setExpanded(false);
    }
    QFile saved(ExpandedDevicesFile::path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("Generic\nTwin\n"));
    saved.close();

    // A file where the folder should be: the state is lost, without a word and without harm.
    TestEnvironment::reset();
    // A plain file named Tambor under the data home stands where the view's folder would go, so
    // the list can neither be read nor saved there.
    const QString blocker = TestEnvironment::dataHome() + QStringLiteral("/Tambor");
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.write("keep");
    block.close();
    // Captures notices for the rest of the test, so any message raised by the failed save would be
    // counted.
    RecordingNotifier notes;
    ScopedNotifier scope(&notes);
    {
        CFileView view;
        // Nothing could be read, so Caddox starts collapsed.
        EXPECT_FALSE(root(view.tree(), "Caddox")->isExpanded());
        root(view.tree(), "Caddox")->setExpanded(true);
    }
    // The failed save raised no notice and left the blocking file's contents untouched.
    EXPECT_EQ(notes.count(), 0);
    ASSERT_TRUE(block.open(QIODevice::ReadOnly));
    EXPECT_EQ(block.readAll(), QByteArray("keep"));
}

TEST(FileView, FindTreeItemSearchesOneSubtreeDepthFirst)
{
    TestEnvironment::reset();
    CFileView view;
    view.AddPluginDevice(QStringLiteral("Twin"), {QStringLiteral("Config")});
    view.AddPluginDevice(QStringLiteral("Twin"), {QStringLiteral("Micro Code")});
    CViewTree* tree = view.tree();
    QTreeWidgetItem* first = nullptr;
    int firstIndex = -1;
    // Searches each root's subtree in turn and stops at the first hit; firstIndex then holds the
    // index of the root that matched.
    for (int i = 0; i < tree->topLevelItemCount() && !first; ++i) {
        first = CViewTree::FindTreeItem(QStringLiteral("Twin"), tree->topLevelItem(i));
        firstIndex = i;
    }
    ASSERT_NE(first, nullptr);
    // FindTreeItem also matches the subtree's own root, here the first Twin at index 3.
    EXPECT_EQ(first, tree->topLevelItem(3));
    EXPECT_EQ(firstIndex, 3);
    // The search stays within the subtree it is given: "Micro Code" is found only under the second
    // Twin, and only with matching case.
    EXPECT_EQ(CViewTree::FindTreeItem(QStringLiteral("Micro Code"), first), nullptr);
    EXPECT_NE(CViewTree::FindTreeItem(QStringLiteral("Micro Code"), tree->topLevelItem(4)), nullptr);
    EXPECT_EQ(CViewTree::FindTreeItem(QStringLiteral("micro code"), tree->topLevelItem(4)), nullptr);
}

namespace {
// Hovers the item as the mouse would: the tree's viewport gets the tool-tip request.
void hover(CViewTree* tree, QTreeWidgetItem* item)
{
    // Scrolling and then running the pending events lets visualItemRect give the item's current
    // place before the event is built from it.
    tree->scrollToItem(item);
    QApplication::processEvents();
    const QPoint at = tree->visualItemRect(item).center();
    // The event carries both the viewport point and its global position, as a real hover's event
    // would.
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &help);
}
} // namespace

// A name shown whole gets no tip; a cut one shows whole in its tip, whether it is a plug-in's
// name longer than the pane was made for or a built-in one in a pane the user narrowed.
TEST(FileView, CutNamesShowWholeInAToolTip)
{
    TestEnvironment::reset();
    CFileView view;
    // Every root is expanded before measuring, so WidthToShowAll takes every built-in group name
    // into account.
    for (int i = 0; i < view.tree()->topLevelItemCount(); ++i)
        view.tree()->topLevelItem(i)->setExpanded(true);
    const int startWidth = view.WidthToShowAll();
    const QString longName = QStringLiteral("Output Channel Configuration and Diagnosis");
    // Added after measuring, so this group's name, shown without its Chan_ prefix, is wider than
    // startWidth.
    view.AddPluginDevice(QStringLiteral("Pallix"), {QStringLiteral("Chan_") + longName});
    CViewTree* tree = view.tree();
    QTreeWidgetItem* pallix = root(tree, "Pallix");
    pallix->setExpanded(true);
    view.resize(startWidth, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTreeWidgetItem* offOn = root(tree, "Brenlow")->child(12);
    ASSERT_EQ(offOn->text(0), QStringLiteral("OFF/ON Control & Rev #"));

    hover(tree, offOn);
    EXPECT_FALSE(QToolTip::isVisible()) << "whole at the start width";
    hover(tree, pallix->child(0));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longName);

    // Two thirds of the start width is narrow enough to cut the Brenlow name that fit before; the
    // wait makes sure the viewport has shrunk before hovering.
    const int narrow = startWidth * 2 / 3;
    view.resize(narrow, 300);
    ASSERT_TRUE(waitUntil([&] { return tree->viewport()->width() < narrow; }));
    hover(tree, offOn);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), offOn->text(0));
    // Moving on to a name shown whole takes the tip away.
    hover(tree, root(tree, "Generic"));
    // The tip hides after a delay, so its disappearance is waited for instead of checked at once.
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }));
}

TEST(FileView, PropertiesCommandShowsItsNotice)
{
    TestEnvironment::reset();
    RecordingNotifier notes;
    ScopedNotifier scope(&notes);
    CFileView view;
    // Triggers the tool bar's first action, which must send the one fixed notice through the
    // active notifier.
    auto* toolBarAction = view.findChild<QToolBar*>()->actions().first();
    toolBarAction->trigger();
    EXPECT_EQ(notes.texts(), QStringList{QStringLiteral("Properties....")});
}

TEST(ApplicationLook, MenuMarksStayVisibleInEveryLook)
{
    // The menus are painted on the base colour, their check and radio marks in the
    // window-text colour.
    int count = 0;
    // entries stores the number of looks in count and returns them as an array.
    const ApplicationLook::Entry* entries = ApplicationLook::entries(&count);
    for (int i = 0; i < count; ++i) {
        ApplicationLook::apply(entries[i].id);
        QMenu menu;
        menu.ensurePolished();
        const QPalette p = menu.palette();
        // QColor lightness runs from 0 to 255; the marks count as visible when window text and
        // base differ by more than 100.
        const int contrast = std::abs(p.color(QPalette::WindowText).lightness() - p.color(QPalette::Base).lightness());
        EXPECT_GT(contrast, 100) << entries[i].id;
    }
    ApplicationLook::apply(ApplicationLook::kDefault);
}

TEST(ApplicationLook, DisabledControlsLookDisabledInEveryLook)
{
    int count = 0;
    const ApplicationLook::Entry* entries = ApplicationLook::entries(&count);
    for (int i = 0; i < count; ++i) {
        ApplicationLook::apply(entries[i].id);
        // A menu and a push button are made after each look is applied, so they are polished under
        // it, and deleted before the next look.
        for (QWidget* w : {static_cast<QWidget*>(new QMenu), static_cast<QWidget*>(new QPushButton)}) {
            w->ensurePolished();
            const QPalette p = w->palette();
            // For each text role, the disabled colour must differ from the active one.
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role))
                    << entries[i].id << " role " << int(role);
            delete w;
        }
    }
    ApplicationLook::apply(ApplicationLook::kDefault);
}

// The fewest steps of tighter spacing at which a form fits a height, for every height from
// less than the tightest spacing gives to more than the usual one needs: the same as trying
// every step in turn, with the form left at that spacing, or at its usual one when none will do.
TEST(FormSpacing, FitHeightTightensByTheFewestStepsThatFit)
{
    // Fixed-size blocks make every content height exact, so the needed height changes only with
    // margins and spacing.
    const auto block = [](int height) {
        auto* w = new QWidget;
        w->setFixedSize(40, height);
        return w;
    };
    // Gaps of different room, so that they run out at different steps and the later steps
    // free less than the first.
    QWidget form;
    auto* outer = new QVBoxLayout(&form);
    outer->setContentsMargins(9, 11, 9, 5);
    outer->setSpacing(9);
    outer->addWidget(block(20));
    outer->addWidget(block(30));
    auto* box = new QGroupBox(QStringLiteral("Box"));
    auto* inner = new QVBoxLayout(box);
    inner->setSpacing(4);
    for (int i = 0; i < 3; ++i)
        inner->addWidget(block(10));
    outer->addWidget(box);
    auto* side = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    for (int i = 0; i < 4; ++i)
        left->addWidget(block(12));
    auto* right = new QGridLayout;
    right->setVerticalSpacing(7);
    for (int i = 0; i < 3; ++i)
        right->addWidget(block(14), i, 0);
    side->addLayout(left);
    side->addLayout(right);
    outer->addLayout(side);

    constexpr int kWidth = 300;
    constexpr int kMost = 8;
    // at[s] is NeededHeight after Tighten by s steps; Tighten takes a total step count, as Tighten
    // by 0 brings the usual spacing back.
    std::vector<int> at; // the height needed, by steps
    for (int steps = 0; steps <= kMost; ++steps) {
        FormSpacing::Tighten(&form, steps);
        at.push_back(FormSpacing::NeededHeight(&form, kWidth));
    }
    FormSpacing::Tighten(&form, 0);
    // If later steps freed as much as the first, wrong step counts could still give the expected
    // heights.
    ASSERT_GT(at[0] - at[1], at[kMost - 1] - at[kMost]) << "later steps must free less for the cases to tell";
    // Heights run from two below the tightest form's need to one above the usual form's need.
    for (int height = at[kMost] - 2; height <= at[0] + 1; ++height) {
        SCOPED_TRACE(height);
        // fewest ends as the smallest step count from 1 to kMost whose height fits, or 0 when none
        // fits; with at[3] <= height < at[2] the loop ends at 3.
        int fewest = 0;
        for (int steps = kMost; steps >= 1; --steps)
            if (at[std::size_t(steps)] <= height)
                fewest = steps;
        // FitHeight must return that count and leave the form at it, which the following
        // NeededHeight checks.
        EXPECT_EQ(FormSpacing::FitHeight(&form, kWidth, height, kMost), fewest);
        EXPECT_EQ(FormSpacing::NeededHeight(&form, kWidth), at[std::size_t(fewest)]);
    }
}

// Tightened by any steps and given back its usual spacing, a form is spaced as it was before it
// was ever tightened, and its layouts side by side keep their room: also the layouts that were
// never given a spacing and take their parent layout's.
TEST(FormSpacing, UsualSpacingComesBackWholeAfterAnyTightening)
{
    QWidget form;
    auto* outer = new QVBoxLayout(&form);
    outer->setSpacing(7);
    outer->addWidget(new QLabel(QStringLiteral("Title")));
    auto* grid = new QGridLayout; // spacing of its own: none, so its parent's
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            grid->addWidget(new QPushButton(QStringLiteral("Button")), row, column);
    outer->addLayout(grid);
    auto* line = new QHBoxLayout; // the same, side by side
    line->addWidget(new QPushButton(QStringLiteral("Left")));
    line->addWidget(new QPushButton(QStringLiteral("Right")));
    outer->addLayout(line);
    auto* box = new QGroupBox(QStringLiteral("Box"));
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(new QLabel(QStringLiteral("Inside")));
    auto* nested = new QVBoxLayout;
    nested->addWidget(new QLabel(QStringLiteral("Deeper")));
    nested->addWidget(new QLabel(QStringLiteral("Deepest")));
    inner->addLayout(nested);
    outer->addWidget(box);

    // Spacing between lines, side by side and round the contents of every layout.
    const auto spacings = [&] {
        QList<int> out;
        for (QLayout* layout : form.findChildren<QLayout*>()) {
            const QMargins m = layout->contentsMargins();
            out << m.top() << m.bottom() << layout->spacing();
            if (auto* g = qobject_cast<QGridLayout*>(layout))
                out << g->verticalSpacing() << g->horizontalSpacing();
        }
        return out;
    };
    constexpr int kWidth = 300;
    const QList<int> usual = spacings();
    const int usualHeight = FormSpacing::NeededHeight(&form, kWidth);
    // The grid has no spacing of its own, so it reports the outer layout's 7.
    ASSERT_EQ(grid->verticalSpacing(), 7) << "the grid must take its parent's spacing for the case to tell";
    // Each sequence tightens by its step counts in turn and ends at 0, the usual spacing.
    for (const QList<int>& steps : {QList<int>{1, 0}, QList<int>{3, 0}, QList<int>{1, 2, 5, 0}, QList<int>{4, 1, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(steps.begin(), steps.end())));
        QList<int> heights;
        for (int step : steps) {
            FormSpacing::Tighten(&form, step);
            heights << FormSpacing::NeededHeight(&form, kWidth);
        }
        // The first tightening must lower the needed height; ending at 0 must restore the height,
        // every margin and spacing, and the 7 the grid and the row of buttons take from the outer
        // layout.
        EXPECT_LT(heights.first(), usualHeight) << "tightening frees no height";
        EXPECT_EQ(heights.last(), usualHeight);
        EXPECT_EQ(spacings(), usual);
        EXPECT_EQ(grid->horizontalSpacing(), 7);
        EXPECT_EQ(line->spacing(), 7);
    }
}
