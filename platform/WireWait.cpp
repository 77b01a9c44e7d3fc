#include "WireWait.h"

#include <QApplication>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

namespace {
thread_local std::function<bool()> t_stopped;
thread_local int t_inOrder = 0;
// The held run is the interface thread's alone; other threads only ask about it.
std::atomic<int> g_heldRuns{0};
std::atomic<bool> g_heldRunStopped{false};

// Keeps the user's input out of a held run: clicks, keys, the wheel, touch and pen, and files
// or text dragged onto the window (a dropped settings file would be opened and its SPI settings
// given to the writer in the middle of the run). The toolkit's own way of keeping user input
// back (ExcludeUserInputEvents) keeps a request to close the window back with it, so the run
// lets every event in and drops these here instead. A click kept for later would act on
// whatever the window shows once the run is over (a second Download All would start another
// download).
class InputFilter : public QObject
{
public:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            // A modal box (a question, a worker's notice) is answered as always: the toolkit
            // keeps input from every other window meanwhile.
            return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // No box of the run takes a drop, and a window behind a modal box may still be
            // offered one: drags are refused everywhere. Refused on entering, a drag shows the
            // user that nothing is taken now; one that entered before the run began is refused
            // where it would drop.
            return true;
        default:
            return QObject::eventFilter(target, event);
        }
    }
};
std::unique_ptr<InputFilter> g_inputFilter;
} // namespace

WireWait::Worker::Worker(std::function<bool()> stopped) : m_outer(std::exchange(t_stopped, std::move(stopped))) {}

WireWait::Worker::~Worker()
{
    t_stopped = std::move(m_outer);
}

WireWait::InOrder::InOrder()
{
    ++t_inOrder;
}

WireWait::InOrder::~InOrder()
{
    --t_inOrder;
}

WireWait::HeldRun::HeldRun()
{
    if (g_heldRuns++ == 0 && QCoreApplication::instance()) {
        g_inputFilter = std::make_unique<InputFilter>();
        QCoreApplication::instance()->installEventFilter(g_inputFilter.get());
    }
}

WireWait::HeldRun::~HeldRun()
{
    if (--g_heldRuns == 0) {
        g_inputFilter.reset(); // removes itself from the application
        g_heldRunStopped = false;
    }
}

bool WireWait::Stopped()
{
    return (t_stopped && t_stopped()) || (!t_stopped && HeldRunStopped());
}

bool WireWait::OnWorker()
{
    return bool(t_stopped);
}

bool WireWait::InOrderRun()
{
    return t_inOrder > 0;
}

bool WireWait::InHeldRun()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() && g_heldRuns.load() > 0;
}

bool WireWait::StopHeldRun()
{
    if (!InHeldRun())
        return false;
    g_heldRunStopped = true;
    return true;
}

bool WireWait::HeldRunStopped()
{
    return g_heldRunStopped && InHeldRun();
}

QEventLoop::ProcessEventsFlags WireWait::WaitingFlags()
{
    return InHeldRun() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}
