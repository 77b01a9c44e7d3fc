/*
 * Stands in for the application's host services in tests. Constructing it installs it as the
 * HostServices instance, and destroying it removes it. It records every SPI word, packet and
 * digital-output change under one mutex, then signals a condition variable so tests can wait for
 * those records instead of sleeping. A send can be held partway through the call or made to fail
 * from a chosen count onward. The highest number of sends running at once is tracked.
 */
#pragma once

#include "HostServices.h"
#include "WindowMessage.h"

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

// The application as the generic view sees it, recording what the view asks of it. Like the
// real frame, it hands every word sent back to the view as WM_SPI_WORD_SENT.
class FakeHost : public HostServices
{
public:
    struct Send
    {
        BitVector bits;
        int code;
    };

    FakeHost() { HostServices::setInstance(this); }
    ~FakeHost() override { HostServices::setInstance(nullptr); }

    bool SendSpiWord(const BitVector& bits, WordCode code) override
    {
        const int inside = ++m_inside;
        int seen = maxConcurrentSends.load();
        // Raises maxConcurrentSends to inside only when inside is larger. On failure
        // compare_exchange_weak reloads seen, so the loop ends once any thread has stored a value
        // at least as large.
        while (inside > seen && !maxConcurrentSends.compare_exchange_weak(seen, inside)) {}
        bool ok;
        {
            std::lock_guard lock(m_mutex);
            m_sends.push_back({bits, code});
            // With failFromSend = 3, the first two sends leave sizes 1 and 2, both below 3, so
            // they succeed. The third leaves size 3 and fails, as does every later send.
            ok = failFromSend <= 0 || int(m_sends.size()) < failFromSend;
        }
        // Notifies before the hold wait, so waitForSends sees a held send as already recorded.
        m_changed.notify_all();
        {
            // Held: the send stays "under way" until the test releases it.
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_holdSends; });
        }
        // Echoes the word only for a successful send with a target set, and only after the mutex
        // is released.
        if (QObject* target = wordSentTarget.load(); ok && target)
            SendMessageData(target, WM_SPI_WORD_SENT, bits.size(), bits.data(), bits.size());
        --m_inside;
        return ok;
    }
    bool SendDigitalOutputs() override { return true; }
    void SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) override
    {
        std::lock_guard lock(m_mutex);
        // Only bits set in mask change. For example, outputs 1100 with values 0011 and mask 0101
        // give 1000 | 0001 = 1001.
        m_outputs = (m_outputs & ~mask) | (values & mask);
        outputCalls.push_back({values, mask});
    }
    std::uint32_t DigitalOutputs() const override
    {
        std::lock_guard lock(m_mutex);
        return m_outputs;
    }
    void SendDataWordCommand(std::uint8_t, std::uint32_t) override {}
    bool WritePacket(const std::uint8_t* bytes, int count) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_packets.push_back(QByteArray(reinterpret_cast<const char*>(bytes), count));
        }
        m_changed.notify_all();
        return !failPackets;
    }

    void SetWordLength(int bits) override
    {
        frameLength = bits;
        ++setWordLengthCalls;
    }
    int CurrentFrameLength() const override { return frameLength; }
    SpiSettings GetSpiSettings() const override { return {}; }
    void SetSpiSettings(const SpiSettings&) override {}
    int SpiPort() const override { return spiPort; }
    void SetSpiPort(int port) override { spiPort = port; }
    bool NewProtocol() const override { return newProtocol; }
    int FirmwareMajor() const override { return newProtocol ? 5 : 4; }
    int DongleState() const override { return 1; }
    bool SendFailed() const override { return false; }
    QWidget* MainWindow() const override { return nullptr; }

    std::vector<Send> sends() const
    {
        std::lock_guard lock(m_mutex);
        return m_sends;
    }
    std::vector<QByteArray> packets() const
    {
        std::lock_guard lock(m_mutex);
        return m_packets;
    }
    // While held, every send waits inside SendSpiWord until released.
    void holdSends(bool hold)
    {
        {
            std::lock_guard lock(m_mutex);
            m_holdSends = hold;
        }
        m_changed.notify_all();
    }
    // Waits (without sleeping blindly) until at least n words or packets have gone out.
    bool waitForSends(std::size_t n) const { return waitFor([&] { return m_sends.size() >= n; }); }
    bool waitForPackets(std::size_t n) const { return waitFor([&] { return m_packets.size() >= n; }); }

    std::atomic<int> frameLength{8};
    std::atomic<int> setWordLengthCalls{0};
    std::atomic<bool> newProtocol{true};
    std::atomic<int> spiPort{0};
    // The n-th send (1-based) and every later one fail; 0 = never.
    std::atomic<int> failFromSend{0};
    std::atomic<int> maxConcurrentSends{0};
    std::atomic<bool> failPackets{false};
    std::atomic<QObject*> wordSentTarget{nullptr};
    // Each SetDigitalOutputs call appends its values and mask here in call order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> outputCalls;

private:
    template <typename Pred>
    bool waitFor(Pred pred) const
    {
        std::unique_lock lock(m_mutex);
        // The predicate runs with m_mutex held, so the lambdas read the vectors under the lock.
        // The result is false if the predicate is still false after ten seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(10), pred);
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Send> m_sends;
    std::vector<QByteArray> m_packets;
    std::uint32_t m_outputs = 0;
    bool m_holdSends = false;
    // Counts calls currently inside SendSpiWord, held ones included.
    std::atomic<int> m_inside{0};
};
