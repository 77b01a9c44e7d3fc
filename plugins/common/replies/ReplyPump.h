#pragma once

// Lets a reply that is already queued be handled inside the send that it answers, as views
// that wait for a reply after each frame expect.
class ReplyPump
{
public:
    // The thread of the application's event loop, the only one that touches widgets.
    static bool OnInterfaceThread();
    // Handles the messages already queued (replies, status packets) and, once per screen
    // refresh, the rest of the event loop, keeping user input back so that a second click
    // cannot re-enter a handler (see WireWait::WaitingFlags). Nothing on a worker thread, which has no queue to pump.
    static void Pump();
};
