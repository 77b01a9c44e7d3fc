/*
 * Test helpers that wait on conditions, simulate user input on widgets, and read or build bit
 * patterns. waitUntil runs the event loop while waiting; spinUntil only yields, for conditions
 * that other threads make true.
 */
#include "TestHelpers.h"

#include "CColorStatic.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>
#include <QWindow>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {
// Until `done` holds or `ms` pass, doing `meanwhile` between two looks.
bool waitWith(const std::function<bool()>& done, int ms, void (*meanwhile)())
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the clock, so one already true returns true even when `ms`
    // is 0.
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        meanwhile();
    }
    return true;
}
} // namespace

bool waitUntil(const std::function<bool()>& done, int ms)
{
    return waitWith(done, ms, [] {
        // Runs events for up to 5 ms, then sleeps 1 ms, so queued posts and timers move on between
        // looks.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    });
}

bool spinUntil(const std::function<bool()>& done, int ms)
{
    return waitWith(done, ms, [] { std::this_thread::yield(); });
}

bool dropFileOnWindow(QWidget* window, QPoint at, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    // Marked spontaneous and sent to the window's QWindow, so Qt routes them as if they came from
    // the platform to the widget under `at`.
    QSpontaneKeyEvent::setSpontaneous(&enter);
    QApplication::instance()->notify(window->windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&drop);
    QApplication::instance()->notify(window->windowHandle(), &drop);
    return drop.isAccepted();
}

void userClick(QWidget* w)
{
    const bool onItsBox = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
    // Radio buttons and check boxes are clicked 5 pixels in at mid height, on their indicator;
    // other widgets at their centre.
    QTest::mouseClick(w, Qt::LeftButton, {}, onItsBox ? QPoint(5, w->height() / 2) : w->rect().center());
}

void clickChild(QWidget* view, const QString& name)
{
    auto* w = view->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    userClick(w);
}

std::uint32_t rowCells(QWidget* view, const QString& row, int count)
{
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k) {
        // Cell k of a row is named "<row>.cell.<k>"; a missing cell counts as clear, and cell k
        // sets bit k.
        auto* c = view->findChild<CColorStatic*>(QStringLiteral("%1.cell.%2").arg(row).arg(k));
        if (c && c->IsSet())
            value |= 1u << k;
    }
    return value;
}

QString hexBytes(const std::vector<std::uint8_t>& bytes)
{
    QStringList parts;
    for (std::uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

BitVector bitsOf(std::uint64_t value, int count)
{
    // A negative count gives an empty vector, and bits beyond 64 stay 0; one byte per bit, least
    // significant first, so bitsOf(6, 4) gives 0, 1, 1, 0.
    BitVector bits(std::size_t(count > 0 ? count : 0), 0);
    for (int i = 0; i < count && i < 64; ++i)
        bits[std::size_t(i)] = std::uint8_t((value >> i) & 1u);
    return bits;
}
