/*
 * Test helpers for the transport tests. MessageRecorder stands in for the main window: window
 * messages reach it either directly through WindowProc or as Qt events routed by
 * DispatchWindowMessage, and it keeps a copy of each message under a mutex so a test can read what
 * arrived. Claimed builds SendOptions whose only filled part is the claim. WaitUntil pumps the Qt
 * event loop until a condition holds or a deadline passes. SimTest installs a fresh SimBackend as
 * the UsbBackend for each test and routes notices to a RecordingNotifier while the test runs.
 */
#pragma once

#include "DonglePackets.h"
#include "FrameSender.h"
#include "RecordingNotifier.h"
#include "SimBackend.h"
#include "UsbBackend.h"
#include "WindowMessage.h"
#include "WireLedger.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A stand-in main window that records the messages it gets.
class MessageRecorder : public QObject, public CMessageTarget
{
public:
    struct Message
    {
        UINT message;
        WPARAM wParam;
        QByteArray data;
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        QByteArray data;
        if (lParam) {
            // For WM_SPI_DATA the byte count is wParam's low byte, so wParam 0x0310 copies 16
            // bytes; for any other message the whole wParam is the count. QByteArray copies the
            // bytes, so a record does not depend on the lParam buffer once the call returns.
            const int count = message == WM_SPI_DATA ? int(wParam & 0xFF) : int(wParam);
            data = QByteArray(reinterpret_cast<const char*>(lParam), count);
        }
        // Messages, All and Clear take the same lock, so records can be appended while a test
        // reads them.
        std::lock_guard lock(m_lock);
        m_messages.push_back({message, wParam, data});
        return 0;
    }
    bool event(QEvent* e) override
    {
        // An event that DispatchWindowMessage reports as handled stops here; any other event takes
        // QObject's normal path.
        if (DispatchWindowMessage(this, e))
            return true;
        return QObject::event(e);
    }
    // Returns copies of the matching records in arrival order, so later messages do not change
    // what the caller holds.
    std::vector<Message> Messages(UINT which) const
    {
        std::lock_guard lock(m_lock);
        std::vector<Message> result;
        for (const Message& m : m_messages)
            if (m.message == which)
                result.push_back(m);
        return result;
    }
    std::vector<Message> All() const
    {
        std::lock_guard lock(m_lock);
        return m_messages;
    }
    void Clear()
    {
        std::lock_guard lock(m_lock);
        m_messages.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<Message> m_messages;
};

// Fills only the claim part of an otherwise default SendOptions; without a turn argument the claim
// gets a default-constructed TurnRule.
inline SendOptions Claimed(FrameSender& sender, WireLedger::Key key, WireLedger::TurnRule turn = {})
{
    SendOptions options;
    options.claim.sender = &sender;
    options.claim.key = key;
    options.claim.turn = turn;
    return options;
}

// Runs the event loop until `done` holds (bounded); the condition, not a sleep, ends the wait.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so a condition that holds when time runs out
    // still returns true; each round processes events for at most 5 ms.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A fresh simulated USB bus for each test; notices go to a recorder.
class SimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend = std::make_shared<SimBackend>();
        UsbBackend::Install(backend);
    }
    void TearDown() override
    {
        // Removing the backend here keeps the next test from seeing this test's simulated devices.
        UsbBackend::Install(nullptr);
    }

    std::shared_ptr<SimBackend> backend;
    RecordingNotifier notices;
    // Declared after notices, so it is built after the recorder and destroyed before it.
    ScopedNotifier scopedNotices{&notices};
};
