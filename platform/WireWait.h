#pragma once

#include "FrameworkApi.h"

#include <QEventLoop>
#include <functional>

// How the words of the running thread wait for their turn at the wire. A worker waits on its
// own thread, but only as long as it is not stopped: a stopped worker writes nothing more. The
// interface thread does not wait at all (its words wait in the transport), except inside a run
// that must put its words on the wire in order and in time, with pauses between them (a
// microcode download): there it waits with the event loop running and user input held back.
class TAMBOR_API WireWait
{
public:
    // For the life of the scope, this thread is a worker that `stopped` tells of.
    class TAMBOR_API Worker
    {
    public:
        explicit Worker(std::function<bool()> stopped);
        ~Worker();
        Worker(const Worker&) = delete;
        Worker& operator=(const Worker&) = delete;

    private:
        std::function<bool()> m_outer;
    };

    // For the life of the scope, the interface thread's words wait for the wire in the order
    // they are sent. Scopes nest.
    class TAMBOR_API InOrder
    {
    public:
        InOrder();
        ~InOrder();
        InOrder(const InOrder&) = delete;
        InOrder& operator=(const InOrder&) = delete;
    };

    // For the life of the scope, the interface thread runs a burst that holds the user's input
    // back wherever it waits (a download), but not a request to close the window: the
    // program's end stops the run (StopHeldRun) between two of its words. Clicks, keys and
    // files dropped on the window that come meanwhile are not acted on, then or later; a modal
    // box opened meanwhile (the unsaved-changes question) takes clicks and keys as always, but
    // no drop. Scopes nest.
    class TAMBOR_API HeldRun
    {
    public:
        HeldRun();
        ~HeldRun();
        HeldRun(const HeldRun&) = delete;
        HeldRun& operator=(const HeldRun&) = delete;
    };

    // The worker that runs on this thread has been stopped, or this is the interface thread in
    // a held run that was stopped (false on any other thread).
    static bool Stopped();
    // This thread runs a worker (inside a Worker scope).
    static bool OnWorker();
    // The interface thread is inside an InOrder scope.
    static bool InOrderRun();

    // The interface thread is inside a HeldRun scope.
    static bool InHeldRun();
    // The program is closing: a held run that is going on sends nothing more, and its waits
    // end. False when none is going on. The stop lasts until the outermost held run ends.
    static bool StopHeldRun();
    static bool HeldRunStopped();
    // How the interface thread runs its events while it waits: in a held run every event
    // comes in (the user's input is kept out by the run), else everything but user input.
    static QEventLoop::ProcessEventsFlags WaitingFlags();
};
