// Every view of every device in the real program, with every plug-in and every test-mode group,
// at the window sizes the program is used at: a view scrolls in one scroll area, and only when
// the view itself needs more room than the window gives it; it opens at its top-left, whatever
// the view before was scrolled to; scrolled to its end it shows no more than a margin beyond
// its controls; every bit cell shows its caption whole, and the cells of a row are equally wide
// and drawn in one font; at the usual size no row is wider than the view.
//
// Set TAMBOR_LAYOUT_SHOTS to a folder to also get a picture of the window at each view and size,
// and one more ("-end") of a view that scrolls, scrolled to its end (run the program under a
// real X server for the fonts users see, e.g. with xvfb-run and QT_QPA_PLATFORM=xcb; the
// daisy-chain test needs the screens of the platform ctest sets up, and skips without them).

#include "AppPaths.h"
#include "CFileView.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CViewTree.h"
#include "CColorStatic.h"
#include "CWrapBitCell.h"
#include "GenericLogView.h"
#include "HostHarness.h"
#include "LayoutChecks.h"
#include "RecordingNotifier.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
const QStringList kPlugins = {
    QStringLiteral("ZelkorDorrin"),  QStringLiteral("ZelkorIstrel"),  QStringLiteral("ZelkorJorvane"),
    QStringLiteral("ZelkorKestrow"), QStringLiteral("ZelkorLunmark"), QStringLiteral("ZelkorMorvell"),
    QStringLiteral("ZelkorNorvane"), QStringLiteral("ZelkorOrrick"),  QStringLiteral("ZelkorPallix"),
    QStringLiteral("ZelkorQuarrow"), QStringLiteral("ZelkorRendle")};

// Every marker that adds a group or controls to a view.
const char* const kMarkers[] = {"C:\\BrenlowTM.txt", "C:\\DorrinTM.txt",  "C:\\IstrelTM.txt",
                                "C:\\JorvaneTM.txt", "C:\\KestrowTM.txt", "C:\\LunmarkTM.txt",
                                "C:\\MorvellTM.txt", "C:\\NorvaneTM.txt", "C:\\OrrickTM.txt",
                                "C:\\PallixTM.txt",  "C:\\RendleTM.txt",  "C:\\TamborShowAdc.txt"};

const QSize kSizes[] = {{1280, 820}, {1024, 700}};

// The most room a view scrolled to its end may show beyond its last control. The margin a form
// keeps round its boxes is its layout's (9 to 11 pixels, by style); a few pixels more allow
// for the rounding of cells' heights. A form that asks for more than it fills leaves at least
// a line of cells (over 30 pixels).
constexpr int kMaxEmptyBand = 16;

void makeMarkers()
{
    for (const char* marker : kMarkers) {
        QFile file(AppPaths::mapDriveC(QString::fromLatin1(marker)));
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << marker;
    }
}

// Scroll areas that scroll a form, as opposed to lists, tables and text boxes inside one.
bool scrollsAForm(const QAbstractScrollArea* area)
{
    return !qobject_cast<const QAbstractItemView*>(area) && !qobject_cast<const QTextEdit*>(area) &&
           !qobject_cast<const QPlainTextEdit*>(area);
}

// What the frame's view area shows: its scroll bars that scroll a form, by direction.
struct ViewArea
{
    QStringList vertical;
    QStringList horizontal;
};

QString describe(const QAbstractScrollArea* area)
{
    QString name = QString::fromLatin1(area->metaObject()->className());
    if (!area->objectName().isEmpty())
        name += QLatin1Char(' ') + area->objectName();
    if (const QWidget* owner = area->parentWidget())
        name += QStringLiteral(" in ") + QString::fromLatin1(owner->metaObject()->className());
    return name;
}

QScrollArea* viewScroll(CMainFrame* frame)
{
    return qobject_cast<QScrollArea*>(frame->centralWidget());
}

ViewArea scrollBarsOf(CMainFrame* frame)
{
    ViewArea out;
    QWidget* central = frame->centralWidget();
    QList<QAbstractScrollArea*> areas = central->findChildren<QAbstractScrollArea*>();
    if (auto* self = qobject_cast<QAbstractScrollArea*>(central))
        areas.prepend(self);
    for (const QAbstractScrollArea* area : areas) {
        if (!scrollsAForm(area) || !area->isVisibleTo(frame))
            continue;
        if (area->verticalScrollBar()->isVisibleTo(frame))
            out.vertical << describe(area);
        if (area->horizontalScrollBar()->isVisibleTo(frame))
            out.horizontal << describe(area);
    }
    return out;
}

// The view's form: its page when the view scrolls one inside itself, else the view.
QWidget* formOf(CFormView* view)
{
    for (QScrollArea* area : view->findChildren<QScrollArea*>())
        if (area->widget() && area->parentWidget() == view)
            return area->widget();
    return view;
}

// The least room the view's form takes. A form whose height follows its width needs the height
// for the width it gets: its hint's height is the one at its narrowest width.
QSize formMinimum(CFormView* view, int width)
{
    QWidget* form = formOf(view);
    QSize need = form->minimumSizeHint().expandedTo(form->minimumSize());
    if (form->hasHeightForWidth())
        need.setHeight(std::max(form->minimumHeight(), form->heightForWidth(std::max(width, need.width()))));
    return need;
}

// Every bit cell the window shows (the view's and the word bar's) whose caption does not fit it.
QStringList cutCaptions(CMainFrame* frame)
{
    QStringList out;
    for (const CColorStatic* cell : frame->findChildren<CColorStatic*>()) {
        if (!cell->isVisibleTo(frame))
            continue;
        const QString overflow = captionOverflow(cell);
        if (!overflow.isEmpty())
            out << QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(cell->metaObject()->className()),
                                                    cell->objectName(), overflow);
    }
    return out;
}

// Every caption of a label or button in the view area that is given less room than it needs.
QStringList cutLabels(CMainFrame* frame)
{
    QStringList out;
    auto note = [&](const QWidget* w, const QString& text, QSize need) {
        out << QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
                   .arg(QString::fromLatin1(w->metaObject()->className()), text)
                   .arg(need.width()).arg(need.height()).arg(w->width()).arg(w->height());
    };
    QWidget* central = frame->centralWidget();
    for (const QLabel* label : central->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(frame) || label->text().isEmpty() || label->pixmap().isNull() == false)
            continue;
        const QSize need = label->wordWrap() ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                                             : label->minimumSizeHint();
        if (label->width() < need.width() || label->height() < need.height())
            note(label, label->text(), need);
    }
    for (const QAbstractButton* button : central->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(frame) || button->text().isEmpty())
            continue;
        const QSize need = button->minimumSizeHint();
        if (button->width() < need.width() || button->height() < need.height())
            note(button, button->text(), need);
    }
    return out;
}

// A picture of the window into the folder TAMBOR_LAYOUT_SHOTS names, when it names one.
void saveShot(QWidget* window, QString name)
{
    const QString folder = qEnvironmentVariable("TAMBOR_LAYOUT_SHOTS");
    if (folder.isEmpty())
        return;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

class ViewLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override { startProgram(); }

    // Starts the program afresh: no view of it has been shown yet.
    void startProgram()
    {
        host.reset();
        TestEnvironment::reset();
        makeMarkers();
        host = std::make_unique<HostHarness>(kPlugins);
        ASSERT_TRUE(host->Start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host->Frame()));
    }

    // Every (device, group) of the device tree, in tree order.
    std::vector<std::pair<QString, QString>> everyView() const
    {
        std::vector<std::pair<QString, QString>> out;
        QTreeWidget* tree = host->Frame()->fileView()->tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QString device = tree->topLevelItem(i)->text(0);
            for (const QString& group : host->Groups(device))
                out.emplace_back(device, group);
        }
        return out;
    }

    // Every view at both sizes, every one at the first size before the second, shown and laid
    // out before `check` looks at it; returns how many were visited.
    int forEveryViewAtBothSizes(const std::function<void(CFormView*, const QSize&)>& check)
    {
        const auto views = everyView();
        EXPECT_GT(views.size(), std::size_t(100));
        int seen = 0;
        for (const QSize& size : kSizes) {
            resizeWindow(size);
            for (const auto& [device, group] : views) {
                SCOPED_TRACE((QStringLiteral("%1 / %2 at %3x%4").arg(device, group).arg(size.width()).arg(size.height()))
                                 .toStdString());
                CFormView* view = host->Open(device, group);
                EXPECT_NE(view, nullptr);
                if (!view)
                    continue;
                settle();
                check(view, size);
                ++seen;
            }
        }
        EXPECT_EQ(seen, int(2 * views.size()));
        return seen;
    }

    // Resizes the window and waits until the view area has taken the size.
    void resizeWindow(const QSize& size)
    {
        CMainFrame* frame = host->Frame();
        frame->resize(size);
        waitUntil([&] { return frame->size() == size; }, 2000);
        settle();
    }

    // A change of size travels up one widget per pass of the event loop (cell, row, form,
    // view, stack, scroll area): enough passes for every level.
    static void settle()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }

    // Shows (device, group) and checks the view area.
    void checkView(const QSize& size, const QString& device, const QString& group)
    {
        SCOPED_TRACE((QStringLiteral("%1 / %2 at %3x%4").arg(device, group).arg(size.width()).arg(size.height()))
                         .toStdString());
        CFormView* view = host->Open(device, group);
        ASSERT_NE(view, nullptr);
        settle();
        CMainFrame* frame = host->Frame();
        QScrollArea* scroll = viewScroll(frame);
        ASSERT_NE(scroll, nullptr);
        QWidget* viewport = scroll->viewport();
        // At its top-left, though the view before was left scrolled to its end.
        EXPECT_EQ(view->mapTo(viewport, QPoint(0, 0)), QPoint(0, 0)) << "opens scrolled";
        const ViewArea bars = scrollBarsOf(frame);
        EXPECT_LE(bars.vertical.size(), 1) << "nested vertical scroll bars: " << bars.vertical.join(", ").toStdString();
        EXPECT_LE(bars.horizontal.size(), 1)
            << "nested horizontal scroll bars: " << bars.horizontal.join(", ").toStdString();
        const QSize room = frame->centralWidget()->size();
        const QSize need = formMinimum(view, room.width());
        if (need.width() <= room.width() && need.height() <= room.height()) {
            EXPECT_TRUE(bars.vertical.isEmpty() && bars.horizontal.isEmpty())
                << "the view needs " << need.width() << "x" << need.height() << " of " << room.width() << "x"
                << room.height() << " and yet scrolls: " << (bars.vertical + bars.horizontal).join(", ").toStdString();
        } else {
            EXPECT_FALSE(bars.vertical.isEmpty() && bars.horizontal.isEmpty())
                << "the view needs " << need.width() << "x" << need.height() << " of " << room.width() << "x"
                << room.height() << " and cannot be scrolled";
        }
        // Every caption whole, at every size.
        const QStringList cut = cutCaptions(frame);
        EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut captions: " << cut.join(QStringLiteral("; ")).toStdString();
        const QStringList cutText = cutLabels(frame);
        EXPECT_TRUE(cutText.isEmpty()) << cutText.size() << " cut labels: " << cutText.join(QStringLiteral("; ")).toStdString();
        // At the usual size every row fits the view's width: nothing to scroll sideways.
        if (size == kSizes[0]) {
            EXPECT_LE(need.width(), room.width()) << "the view needs " << need.width() << " pixels of " << room.width();
            EXPECT_TRUE(bars.horizontal.isEmpty()) << "scrolls sideways: " << bars.horizontal.join(", ").toStdString();
        }
        const QStringList rows = cellRowFaults(view);
        EXPECT_TRUE(rows.isEmpty()) << rows.size() << " uneven rows: " << rows.join(QStringLiteral("; ")).toStdString();
        const QString shot = QStringLiteral("%1x%2-%3-%4").arg(size.width()).arg(size.height()).arg(device, group);
        saveShot(frame, shot);

        // Scrolled to its end (and left so for the next view), the view shows its last
        // controls whole, with no more than a margin beyond them: it asks for the room it fills.
        QScrollBar* down = scroll->verticalScrollBar();
        QScrollBar* across = scroll->horizontalScrollBar();
        down->setValue(down->maximum());
        across->setValue(across->maximum());
        if (down->maximum() > 0 || across->maximum() > 0)
            saveShot(frame, shot + QStringLiteral("-end"));
        const QRect filled = filledRect(view).translated(view->mapTo(viewport, QPoint(0, 0)));
        if (down->maximum() > 0) {
            const int band = viewport->height() - (filled.y() + filled.height());
            EXPECT_GE(band, 0) << "the last control is not reached";
            EXPECT_LE(band, kMaxEmptyBand) << "scrolls " << down->maximum() << " pixels to show " << band
                                           << " empty ones below the last control";
        }
        if (across->maximum() > 0) {
            const int band = viewport->width() - (filled.x() + filled.width());
            EXPECT_GE(band, 0) << "the last control is not reached";
            EXPECT_LE(band, kMaxEmptyBand) << "scrolls " << across->maximum() << " pixels to show " << band
                                           << " empty ones right of the last control";
        }
        ++checked;
    }

    RecordingNotifier notices;
    ScopedNotifier scoped{&notices};
    std::unique_ptr<HostHarness> host;
    int checked = 0;
};

// Both sizes, one after the other, with every view visited at the first size before the
// second: a small view shown after a large one must not inherit its size.
TEST_F(ViewLayoutTest, EveryViewScrollsOnlyWhenItDoesNotFitAndThenInOneScrollArea)
{
    const auto views = everyView();
    ASSERT_GT(views.size(), std::size_t(100));
    for (const QSize& size : kSizes) {
        resizeWindow(size);
        for (const auto& [device, group] : views)
            checkView(size, device, group);
    }
    EXPECT_EQ(checked, int(2 * views.size()));
}

// Counts the layout requests that reach `root` or a widget inside it.
class LayoutRequests : public QObject
{
public:
    explicit LayoutRequests(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
            (watched == m_root || m_root->isAncestorOf(static_cast<QWidget*>(watched))))
            ++count;
        return false;
    }

private:
    QWidget* m_root;
};

// Where every widget of `view` stands.
QList<QRect> placesIn(QWidget* view)
{
    QList<QRect> places;
    for (const QWidget* w : view->findChildren<QWidget*>())
        places << QRect(w->mapTo(view, QPoint(0, 0)), w->size());
    return places;
}

// Where every widget of `view` that it shows stands; an empty rectangle for each hidden one,
// whose place shows nowhere (a list's scroll bar that is not needed keeps an old one).
QList<QRect> shownPlacesIn(QWidget* view)
{
    QList<QRect> places;
    for (const QWidget* w : view->findChildren<QWidget*>())
        places << (w->isVisibleTo(view) ? QRect(w->mapTo(view, QPoint(0, 0)), w->size()) : QRect());
    return places;
}

// What moved or changed its size in `view` since `before` (shownPlacesIn of it), for the
// failure message: the first few.
QString placementChanges(QWidget* view, const QList<QRect>& before)
{
    const QList<QWidget*> widgets = view->findChildren<QWidget*>();
    const QList<QRect> places = shownPlacesIn(view);
    if (places.size() != before.size())
        return QStringLiteral("widgets came or went");
    QStringList out;
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        const QWidget* w = widgets[i];
        const QRect now = places[i];
        if (now != before[i] && out.size() < 6)
            out << QStringLiteral("%1 %2 at %3,%4 %5x%6, was %7,%8 %9x%10")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())
                       .arg(before[i].x()).arg(before[i].y()).arg(before[i].width()).arg(before[i].height());
    }
    return out.join(QStringLiteral("; "));
}

// A view shown again in the window it was laid out for comes back as it was, without being
// laid out again: one of captioned cells, and ones whose spacing was tightened to fit the
// window at one size or the other. In another window a view is laid out for that one.
TEST_F(ViewLayoutTest, AViewShownAgainAtTheSameSizeIsNotLaidOutAgain)
{
    const QString device = QStringLiteral("Dorrin");
    const QString views[] = {QStringLiteral("Read All Flags"), QStringLiteral("Regulator"), QStringLiteral("Timers")};
    std::map<QString, std::vector<QList<QRect>>> placesAt;
    for (const QSize& size : kSizes) {
        resizeWindow(size);
        for (const QString& group : views) {
            SCOPED_TRACE((QStringLiteral("%1 at %2x%3").arg(group).arg(size.width()).arg(size.height())).toStdString());
            CFormView* view = host->Open(device, group);
            ASSERT_NE(view, nullptr);
            settle();
            const QList<QRect> places = placesIn(view);
            ASSERT_NE(host->Open(device, QStringLiteral("Init")), nullptr);
            settle();
            LayoutRequests requests(view);
            ASSERT_EQ(host->Open(device, group), view);
            settle();
            EXPECT_EQ(requests.count, 0) << "laid out again";
            EXPECT_EQ(placesIn(view), places);
            placesAt[group].push_back(places);
        }
    }
    for (const QString& group : views)
        EXPECT_NE(placesAt[group][0], placesAt[group][1]) << group.toStdString() << " not laid out for the other window";
}

// A view's layout depends on the window's size alone. Every view is placed at each size as it
// is when the program shows it first at that size, after the window was at the other size with
// every view shown there; and views whose spacing fits them to the window, or whose parts move
// with its width, also after a drag down to the smaller size and back with the view shown.
TEST_F(ViewLayoutTest, EveryViewIsPlacedAsWhenFreshlyShownAfterTheWindowWasSmaller)
{
    using View = std::pair<QString, QString>;
    const auto trace = [](const View& view) { return (view.first + QStringLiteral(" / ") + view.second).toStdString(); };
    // Every view shown in turn at `size`; `seen` gets each, laid out, with its places.
    const auto showEveryView = [&](const QSize& size, const std::function<void(const View&, CFormView*)>& seen) {
        resizeWindow(size);
        const auto views = everyView();
        ASSERT_GT(views.size(), std::size_t(100));
        for (const View& name : views) {
            SCOPED_TRACE(trace(name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            CFormView* view = host->Open(name.first, name.second);
            ASSERT_NE(view, nullptr);
            settle();
            seen(name, view);
        }
    };
    // Fresh: the program shows every view first at one size; the smaller size first, then, in
    // a program started again, the usual one.
    std::map<View, QList<QRect>> fresh[2];
    for (int size : {1, 0}) {
        if (size == 0)
            startProgram();
        showEveryView(kSizes[size], [&](const View& name, CFormView* view) { fresh[size][name] = shownPlacesIn(view); });
    }
    // The same program at the smaller size and back at the usual one.
    for (int size : {1, 0}) {
        int alike = 0;
        showEveryView(kSizes[size], [&](const View& name, CFormView* view) {
            const QString changes = placementChanges(view, fresh[size][name]);
            EXPECT_TRUE(changes.isEmpty()) << changes.toStdString();
            alike += changes.isEmpty();
        });
        EXPECT_EQ(alike, int(fresh[size].size()));
    }

    // Dragged down and up again, a few pixels at a time, with the view shown.
    const std::pair<const char*, const char*> dragged[] = {{"Dorrin", "Timers"},
                                                           {"Dorrin", "Regulator"},
                                                           {"Dorrin", "Read All Flags"},
                                                           {"Lunmark", "Configuration"},
                                                           {"Generic", "Batch Commands"}};
    const QSize step((kSizes[0].width() - kSizes[1].width()) / 32, (kSizes[0].height() - kSizes[1].height()) / 32);
    for (const auto& [device, group] : dragged) {
        const View name{QLatin1String(device), QLatin1String(group)};
        SCOPED_TRACE(trace(name) + " dragged");
        CFormView* view = host->Open(name.first, name.second);
        ASSERT_NE(view, nullptr);
        settle();
        CMainFrame* frame = host->Frame();
        for (QSize size = kSizes[0]; size.width() > kSizes[1].width(); size -= step)
            resizeWindow(size);
        resizeWindow(kSizes[1]);
        for (QSize size = kSizes[1]; size.width() < kSizes[0].width(); size += step)
            resizeWindow(size);
        resizeWindow(kSizes[0]);
        ASSERT_EQ(frame->size(), kSizes[0]);
        const QString changes = placementChanges(view, fresh[0][name]);
        EXPECT_TRUE(changes.isEmpty()) << changes.toStdString();
    }
}

// Near the width where Batch Commands moves its output pins beside the session log, a window
// narrowed from a wider one and one widened from a narrower one give the view the same layout,
// and switching to another view and back keeps it.
TEST_F(ViewLayoutTest, BatchCommandsIsPlacedAlikeWhetherTheWindowWasWiderOrNarrower)
{
    constexpr int kHeight = 700;
    constexpr int kWider = 1280;
    constexpr int kNarrower = 1000;
    CFormView* view = host->Open(QStringLiteral("Generic"), QStringLiteral("Batch Commands"));
    ASSERT_NE(view, nullptr);
    auto* pins = view->findChild<QWidget*>(QStringLiteral("outputPins"));
    auto* log = view->findChild<QWidget*>(QStringLiteral("sessionLog"));
    ASSERT_TRUE(pins && log);
    QSet<bool> pinsUnderLog;
    for (int width = 1100; width <= 1250; width += 6) {
        SCOPED_TRACE(width);
        resizeWindow({kWider, kHeight});
        resizeWindow({width, kHeight});
        const QList<QRect> narrowed = shownPlacesIn(view);
        const int range = viewScroll(host->Frame())->verticalScrollBar()->maximum();
        pinsUnderLog << (pins->mapTo(view, QPoint(0, 0)).y() > log->mapTo(view, QPoint(0, 0)).y());
        resizeWindow({kNarrower, kHeight});
        resizeWindow({width, kHeight});
        const QString widened = placementChanges(view, narrowed);
        EXPECT_TRUE(widened.isEmpty()) << "widened from " << kNarrower << ": " << widened.toStdString();
        EXPECT_EQ(viewScroll(host->Frame())->verticalScrollBar()->maximum(), range);
        ASSERT_NE(host->Open(QStringLiteral("Generic"), QStringLiteral("Single Command")), nullptr);
        settle();
        ASSERT_EQ(host->Open(QStringLiteral("Generic"), QStringLiteral("Batch Commands")), view);
        settle();
        const QString shownAgain = placementChanges(view, narrowed);
        EXPECT_TRUE(shownAgain.isEmpty()) << "shown again: " << shownAgain.toStdString();
    }
    EXPECT_EQ(pinsUnderLog.size(), 2) << "the widths must span the one where the pins move";
}

// The screen of that available size, as the test platform sets them up (large-screen.json);
// null when there is none.
QScreen* screenOfSize(const QSize& size)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().size() == size)
            return screen;
    return nullptr;
}

// "6" and "Expand Window" on the daisy-chain view grow the window, in one press, as far as the
// whole form needs and the screen has room for, and never shrink it: on a screen with the room
// nothing is left to scroll; on one without, the window takes all the screen gives in the
// direction the form lacks.
TEST_F(ViewLayoutTest, OnePressGrowsTheWindowToTheWholeDaisyChainAsFarAsTheScreenAllows)
{
    struct Case
    {
        QSize screen;
        QSize window;
        bool roomForTheForm;
    };
    const Case cases[] = {{{2560, 2048}, {1024, 700}, true},
                          {{1280, 820}, {1280, 820}, false},
                          {{1280, 820}, {1024, 700}, false},
                          {{1024, 700}, {1024, 700}, false}};
    for (const Case& c : cases)
        if (!screenOfSize(c.screen))
            GTEST_SKIP() << "no " << c.screen.width() << "x" << c.screen.height()
                         << " screen: the test platform ctest runs this test on has one";
    CMainFrame* frame = host->Frame();
    for (const Case& c : cases) {
        for (const char* press : {"Devices.3", "ExpandWindow"}) {
            SCOPED_TRACE(QStringLiteral("%1 in a %2x%3 window on a %4x%5 screen")
                             .arg(QLatin1String(press))
                             .arg(c.window.width()).arg(c.window.height())
                             .arg(c.screen.width()).arg(c.screen.height())
                             .toStdString());
            QScreen* screen = screenOfSize(c.screen);
            frame->windowHandle()->setScreen(screen);
            frame->move(screen->availableGeometry().topLeft());
            resizeWindow(c.window);
            ASSERT_EQ(frame->screen(), screen);
            CFormView* view = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
            ASSERT_NE(view, nullptr);
            // Every device shown: the form is at its tallest.
            auto* six = view->findChild<QAbstractButton*>(QStringLiteral("Devices.3"));
            ASSERT_NE(six, nullptr);
            six->click();
            resizeWindow(c.window);
            ASSERT_FALSE(scrollBarsOf(frame).vertical.isEmpty()) << "the form must be taller than the window";

            auto* control = view->findChild<QAbstractButton*>(QString::fromLatin1(press));
            ASSERT_NE(control, nullptr);
            // Scrolled to, as a user would, for the click to reach it.
            viewScroll(frame)->ensureWidgetVisible(control);
            settle();
            // On its caption: a radio button takes clicks there, not in the empty room beside it.
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, control->height() / 2));
            settle();
            saveShot(frame, QStringLiteral("DaisyChain-%1x%2-on-%3x%4-after-%5")
                                .arg(c.window.width()).arg(c.window.height())
                                .arg(c.screen.width()).arg(c.screen.height())
                                .arg(QLatin1String(press)));
            const QSize after = frame->size();
            EXPECT_GE(after.width(), c.window.width()) << "narrower";
            EXPECT_GE(after.height(), c.window.height()) << "lower";
            EXPECT_LE(after.width(), c.screen.width()) << "wider than the screen";
            EXPECT_LE(after.height(), c.screen.height()) << "taller than the screen";
            const ViewArea bars = scrollBarsOf(frame);
            if (c.roomForTheForm) {
                EXPECT_TRUE(bars.vertical.isEmpty()) << "left to scroll: " << bars.vertical.join(", ").toStdString();
                EXPECT_TRUE(bars.horizontal.isEmpty()) << "left to scroll: " << bars.horizontal.join(", ").toStdString();
            }
            if (!bars.vertical.isEmpty())
                EXPECT_EQ(after.height(), c.screen.height()) << "scrolls, yet the screen has room below";
            if (!bars.horizontal.isEmpty())
                EXPECT_EQ(after.width(), c.screen.width()) << "scrolls sideways, yet the screen has room beside";
        }
    }
}

// Every view at both sizes draws the captions of its bit cells in one size, none smaller than
// is easy to read: a row without room for that breaks into lines instead.
TEST_F(ViewLayoutTest, EveryViewDrawsItsCaptionsInOneReadableSize)
{
    forEveryViewAtBothSizes([](CFormView* view, const QSize&) {
        const QString faults = captionSizeFaults(view, CWrapBitCell::kSmallestReadable);
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    });
}

// At both sizes every view fits the window's width: nothing to scroll sideways.
TEST_F(ViewLayoutTest, NoViewScrollsSideways)
{
    forEveryViewAtBothSizes([this](CFormView* view, const QSize&) {
        CMainFrame* frame = host->Frame();
        const int room = frame->centralWidget()->width();
        EXPECT_LE(formMinimum(view, room).width(), room) << "the view needs more than the window's width";
        const ViewArea bars = scrollBarsOf(frame);
        EXPECT_TRUE(bars.horizontal.isEmpty()) << "scrolls sideways: " << bars.horizontal.join(", ").toStdString();
    });
}

// A form that is only a little taller than the window is laid out to fit rather than given a
// scroll bar for a few pixels; and every push button shows its text on one line, with room
// beside it, as high as the buttons beside it.
TEST_F(ViewLayoutTest, EveryViewScrollsDownOnlyForMoreThanAFewPixelsAndItsButtonsShowTheirTextsOnOneLine)
{
    constexpr int kLeastScroll = 24;     // pixels: less is laid out to fit
    constexpr int kButtonTextMargin = 6; // pixels free on either side of a button's text
    forEveryViewAtBothSizes([this](CFormView* view, const QSize&) {
        const int range = viewScroll(host->Frame())->verticalScrollBar()->maximum();
        EXPECT_TRUE(range == 0 || range >= kLeastScroll) << "scrolls down by " << range << " pixels";
        const QStringList buttons = buttonFaults(view, kButtonTextMargin);
        EXPECT_TRUE(buttons.isEmpty()) << buttons.join(QStringLiteral("; ")).toStdString();
    });
}

// The forms whose long labels, buttons and boxes once pushed them wider than a window of
// 1024 pixels: at both usual sizes they fit its width, every label whole.
TEST_F(ViewLayoutTest, FormsWithLongLabelsFitTheWidthOfBothUsualWindows)
{
    const std::pair<const char*, const char*> views[] = {
        {"Dorrin", "Regulator"},     {"Dorrin", "WD Refresh"},    {"Generic", "Batch Commands"},
        {"Lunmark", "LPM VT Level"}, {"Morvell", "LPM VT Level"}, {"Norvane", "LPM VT Level"},
        {"Pallix", "Micro Code"},    {"Quarrow", "Micro Code"},   {"Istrel", "Micro Code"},
        {"Dorrin", "SGM Timer"},     {"Dorrin", "SG Wakeup"}};
    for (const QSize& size : kSizes) {
        resizeWindow(size);
        for (const auto& [device, group] : views) {
            SCOPED_TRACE(QStringLiteral("%1 / %2 at %3x%4")
                             .arg(QLatin1String(device), QLatin1String(group))
                             .arg(size.width()).arg(size.height())
                             .toStdString());
            CFormView* view = host->Open(QLatin1String(device), QLatin1String(group));
            ASSERT_NE(view, nullptr);
            settle();
            CMainFrame* frame = host->Frame();
            const QSize room = frame->centralWidget()->size();
            EXPECT_LE(formMinimum(view, room.width()).width(), room.width());
            EXPECT_TRUE(scrollBarsOf(frame).horizontal.isEmpty()) << "scrolls sideways";
            const QStringList cut = cutLabels(frame);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
        }
    }
}

// Batch Commands opens with all but the output pins in view at both sizes, and in the larger
// window also in a larger font: the session log showing a dozen lines whole, the Send buttons, the lists no taller than
// the room shown. In the smaller window the pins stand under the log, and the view scrolls down
// only for them.
TEST_F(ViewLayoutTest, BatchCommandsOpensWithItsLogAndSendButtonsInViewAndScrollsOnlyForThePins)
{
    constexpr int kLeastLines = 12;
    const QFont usualFont = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(usualFont); });
    const std::pair<QSize, qreal> cases[] = {{kSizes[0], 1.0}, {kSizes[1], 1.0}, {kSizes[0], 1.25}};
    for (const auto& [size, scale] : cases) {
        QFont font = usualFont;
        font.setPointSizeF(usualFont.pointSizeF() * scale);
        QApplication::setFont(font);
        SCOPED_TRACE((QStringLiteral("%1x%2, font %3 pt").arg(size.width()).arg(size.height()).arg(font.pointSizeF()))
                         .toStdString());
        resizeWindow(size);
        ASSERT_NE(host->Open(QStringLiteral("Generic"), QStringLiteral("Single Command")), nullptr);
        settle();
        viewScroll(host->Frame())->verticalScrollBar()->setValue(0);
        CFormView* view = host->Open(QStringLiteral("Generic"), QStringLiteral("Batch Commands"));
        ASSERT_NE(view, nullptr);
        auto* log = view->findChild<GenericLogView*>(QStringLiteral("sessionLog"));
        auto* pins = view->findChild<QWidget*>(QStringLiteral("outputPins"));
        ASSERT_TRUE(log && pins);
        log->clear();
        for (int i = 0; i < 2 * kLeastLines; ++i)
            log->appendLine(QStringLiteral("Set Data %1 High").arg(i));
        settle();
        saveShot(host->Frame(), QStringLiteral("Batch-%1x%2-font%3").arg(size.width()).arg(size.height()).arg(scale));
        const bool pinsUnderLog = pins->mapTo(view, QPoint(0, 0)).y() >= log->mapTo(view, QPoint(0, log->height())).y();
        if (size == kSizes[1] && scale == 1.0)
            EXPECT_TRUE(pinsUnderLog) << "the pins stand beside the log";
        EXPECT_GE(log->rowsInSight(), kLeastLines)
            << "the log is " << log->height() << " pixels high, " << log->viewport()->height()
            << " pixels of lines: " << log->rowsInSight() << " lines in sight";
        CMainFrame* frame = host->Frame();
        EXPECT_TRUE(scrollBarsOf(frame).horizontal.isEmpty()) << "scrolls sideways";
        // Opened at its top, everything but the pins is in view, whole.
        QWidget* viewport = viewScroll(frame)->viewport();
        QStringList hidden;
        for (QWidget* w : view->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(view) || w == pins || pins->isAncestorOf(w))
                continue;
            const QRect place(w->mapTo(viewport, QPoint(0, 0)), w->size());
            if (!viewport->rect().contains(place))
                hidden << QStringLiteral("%1 %2 at y %3 to %4").arg(QString::fromLatin1(w->metaObject()->className()),
                                                                     w->objectName()).arg(place.top()).arg(place.bottom());
        }
        EXPECT_TRUE(hidden.isEmpty()) << "out of the " << viewport->height() << " pixels shown: "
                                      << hidden.join(QStringLiteral("; ")).toStdString();
        // What scrolls is the pins under the log, no more.
        const int range = viewScroll(frame)->verticalScrollBar()->maximum();
        if (range > 0) {
            EXPECT_TRUE(pinsUnderLog) << "scrolls by " << range << " with the pins in a column of their own";
            const int pinsBottom = pins->mapTo(viewport, QPoint(0, pins->height())).y();
            EXPECT_LE(range, pinsBottom - viewport->height() + kMaxEmptyBand)
                << "scrolls by " << range << " for pins that end " << pinsBottom - viewport->height() << " below the fold";
        }
        log->clear();
    }
}

// Expand Window, and "6" on the daisy chain, from a window smaller than the screen: the window
// grows wide enough for the form and for the scroll bar a form taller than the screen needs,
// so nothing is left to scroll sideways where the screen has the room.
TEST_F(ViewLayoutTest, ExpandingASmallWindowLeavesNothingToScrollSideways)
{
    const QSize screens[] = {{1280, 820}, {1024, 700}};
    for (const QSize& size : screens)
        if (!screenOfSize(size))
            GTEST_SKIP() << "no " << size.width() << "x" << size.height()
                         << " screen: the test platform ctest runs this test on has one";
    CMainFrame* frame = host->Frame();
    const QSize small(760, 520);
    for (const QSize& size : screens) {
        // Expand Window with the chain of three devices the view starts with, and "6".
        for (const char* press : {"ExpandWindow", "Devices.3"}) {
            SCOPED_TRACE(QStringLiteral("%1 on a %2x%3 screen").arg(QLatin1String(press)).arg(size.width()).arg(size.height())
                             .toStdString());
            QScreen* screen = screenOfSize(size);
            frame->windowHandle()->setScreen(screen);
            frame->move(screen->availableGeometry().topLeft());
            resizeWindow(small);
            CFormView* view = host->Open(QStringLiteral("Jorvane"), QStringLiteral("Daisy Chain"));
            ASSERT_NE(view, nullptr);
            auto* three = view->findChild<QAbstractButton*>(QStringLiteral("Devices.1"));
            auto* control = view->findChild<QAbstractButton*>(QString::fromLatin1(press));
            ASSERT_TRUE(three && control);
            three->click();
            resizeWindow(small);
            ASSERT_FALSE(scrollBarsOf(frame).horizontal.isEmpty()) << "the form must be wider than the window";
            control->click();
            settle();
            saveShot(frame, QStringLiteral("DaisyChain-760x520-on-%1x%2-after-%3")
                                .arg(size.width()).arg(size.height()).arg(QLatin1String(press)));
            EXPECT_LT(frame->width(), size.width()) << "the form fits a narrower window";
            const ViewArea bars = scrollBarsOf(frame);
            EXPECT_TRUE(bars.horizontal.isEmpty()) << "scrolls sideways in a window " << frame->width() << " wide";
        }
    }
}

