// What a held run (a microcode download) lets the user do while it waits at the wire.

#include "WireWait.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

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

} // namespace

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
