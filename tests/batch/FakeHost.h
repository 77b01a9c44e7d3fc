#pragma once

#include "HostServices.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <ostream>

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Records what the batch code asks of the application, in order, one text per call:
// "word <code> <bits from the last element down as 0/1>" and "outputs <levels in hex>" for
// every outputs-only frame (after SetDigitalOutputs or SendDigitalOutputs).
class FakeHost : public HostServices
{
public:
    bool SendSpiWord(const BitVector& bits, WordCode code) override
    {
        QString text = QStringLiteral("word %1 ").arg(code);
        for (auto it = bits.rbegin(); it != bits.rend(); ++it)
            text += *it ? QLatin1Char('1') : QLatin1Char('0');
        std::function<void()> hook;
        bool ok;
        {
            std::lock_guard lock(m_mutex);
            m_calls << text;
            ok = !m_failSends;
            m_sendFailed = !ok;
            hook = m_afterSend;
        }
        if (hook)
            hook();
        return ok;
    }
    bool SendDigitalOutputs() override
    {
        std::lock_guard lock(m_mutex);
        m_calls << QStringLiteral("outputs %1").arg(m_outputs, 3, 16, QLatin1Char('0'));
        return true;
    }
    void SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) override
    {
        std::lock_guard lock(m_mutex);
        m_outputs = (m_outputs & ~mask) | (values & mask);
        m_calls << QStringLiteral("outputs %1").arg(m_outputs, 3, 16, QLatin1Char('0'));
    }
    std::uint32_t DigitalOutputs() const override
    {
        std::lock_guard lock(m_mutex);
        return m_outputs;
    }
    void SendDataWordCommand(std::uint8_t, std::uint32_t) override {}
    bool WritePacket(const std::uint8_t*, int) override { return true; }
    void SetWordLength(int) override {}
    int CurrentFrameLength() const override { return 8; }
    SpiSettings GetSpiSettings() const override { return {}; }
    void SetSpiSettings(const SpiSettings&) override {}
    int SpiPort() const override { return 0; }
    void SetSpiPort(int) override {}
    bool NewProtocol() const override { return true; }
    int FirmwareMajor() const override { return 5; }
    int DongleState() const override
    {
        std::lock_guard lock(m_mutex);
        return m_dongleState;
    }
    bool SendFailed() const override
    {
        std::lock_guard lock(m_mutex);
        return m_sendFailed;
    }
    QWidget* MainWindow() const override { return nullptr; }

    QStringList calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void setDongleState(int state)
    {
        std::lock_guard lock(m_mutex);
        m_dongleState = state;
    }
    void setSendFailed(bool failed)
    {
        std::lock_guard lock(m_mutex);
        m_sendFailed = failed;
    }
    // Every later send fails (and records the failure, as the application does).
    void setFailSends(bool fail)
    {
        std::lock_guard lock(m_mutex);
        m_failSends = fail;
    }
    void setOutputs(std::uint32_t outputs)
    {
        std::lock_guard lock(m_mutex);
        m_outputs = outputs;
    }
    // Runs after every word send (outside the lock), e.g. to edit the list mid-pass.
    void setAfterSend(std::function<void()> hook)
    {
        std::lock_guard lock(m_mutex);
        m_afterSend = std::move(hook);
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_calls;
    std::uint32_t m_outputs = 0;
    int m_dongleState = 0; // operational
    bool m_sendFailed = false;
    bool m_failSends = false;
    std::function<void()> m_afterSend;
};

// Installs a host for the life of a scope.
class ScopedHost
{
public:
    explicit ScopedHost(HostServices* host) : m_previous(HostServices::instance())
    {
        HostServices::setInstance(host);
    }
    ~ScopedHost() { HostServices::setInstance(m_previous); }

private:
    HostServices* m_previous;
};
