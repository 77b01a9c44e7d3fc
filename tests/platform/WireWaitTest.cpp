// What a held run (a microcode download) lets the user do while it waits at the wire.

#include "WireWait.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A window that opens whatever file is dropped on it, as the main window does.
class DropTarget : public QWidget
{
public:
    DropTarget() { setAcceptDrops(true); }
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override
    {
        ++drops;
        e->acceptProposedAction();
    }
};

// True when the widget took the file.
bool dropFileOn(QWidget* widget)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/settings.spi"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// A field the user types into and scrolls: the Up key and the wheel step its value. It also
// notes each key release, which some widgets act on (a button pressed with the space bar).
class Field : public QSpinBox
{
public:
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent* e) override
    {
        ++releases;
        QSpinBox::keyReleaseEvent(e);
    }
};

// Delivers `event` to `widget` as the toolkit delivers the user's input.
void deliver(QWidget* widget, QEvent* event)
{
    QSpontaneKeyEvent::setSpontaneous(event);
    QApplication::instance()->notify(widget, event);
}

} // namespace

// Besides clicks, a held run keeps the keyboard and the wheel from every widget: a key pressed
// or released, or the wheel turned over a field, changes nothing during the run and nothing
// once it is over. After the run the same input acts again.
TEST(WireWaitTest, AHeldRunKeepsKeysAndTheWheelFromTheWidgets)
{
    Field field;
    field.setRange(0, 100);
    field.resize(120, 30);
    field.show();
    const auto keyPress = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        deliver(&field, &press);
    };
    const auto keyRelease = [&] {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        deliver(&field, &release);
    };
    const auto wheel = [&] {
        const QPointF at(10, 10);
        QWheelEvent turn(at, field.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        deliver(&field, &turn);
    };
    struct Input
    {
        const char* what;
        std::function<void()> give;
        std::function<int()> effect; // what the input changes in the field
    };
    const Input inputs[] = {
        {"a key press", keyPress, [&] { return field.value(); }},
        {"a key release", keyRelease, [&] { return field.releases; }},
        {"the wheel", wheel, [&] { return field.value(); }},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.what);
        const int before = input.effect();
        {
            WireWait::HeldRun held;
            input.give();
            QCoreApplication::processEvents();
            EXPECT_EQ(input.effect(), before) << "it reached the field during the run";
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(input.effect(), before) << "it was acted on after the run";
        input.give();
        EXPECT_NE(input.effect(), before) << "it does not reach the field at all";
    }
}

// A modal box that comes up during a held run (the "save changes?" question) takes its clicks,
// but nothing takes a dropped file, not even while the box is up; once the run is over the
// window takes files again.
TEST(WireWaitTest, AHeldRunRefusesDropsEvenBesideAModalBoxThatTakesItsClicks)
{
    DropTarget window;
    window.resize(200, 100);
    window.show();
    QDialog box;
    auto* answer = new QPushButton(QStringLiteral("No"), &box);
    int answered = 0;
    QObject::connect(answer, &QPushButton::clicked, [&] { ++answered; });
    box.setModal(true);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    {
        WireWait::HeldRun held;
        EXPECT_FALSE(dropFileOn(&window));
        QTest::mouseClick(answer, Qt::LeftButton);
        EXPECT_EQ(answered, 1) << "the modal box did not get its click";
        box.hide();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(dropFileOn(&window));
    }
    EXPECT_EQ(window.drops, 0);
    EXPECT_TRUE(dropFileOn(&window));
    EXPECT_EQ(window.drops, 1);
}
