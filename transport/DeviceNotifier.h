#pragma once

#include <QObject>
#include <QString>
#include <memory>

// Arrival and removal of the dongle's devices (vendor 0x5E9B), as the frame's device-change
// handler needs them. Names have the shape of DeviceName::InterfaceName, e.g.
//   \\?\USB#VID_5E9B&PID_0017#1&4.2&0#{3f6a91c2-5d07-4b8e-a1e3-90c47d2b6e15}
// Devices present when Start() runs are not announced (start-up connects them itself); each
// change is announced once. Signals are emitted on the thread that owns the notifier.
class DeviceNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DeviceNotifier(QObject* parent = nullptr);
    ~DeviceNotifier() override;

    // False when notices cannot be had (the caller shows "RegisterDeviceNotification failed").
    // A second Start() is a successful no-op.
    bool Start();
    void Stop();
    bool IsStarted() const;

    // Delivers a change as if the USB layer had reported it (used by the backend callback,
    // from any thread).
    void Report(bool arrived, const QString& name);

Q_SIGNALS:
    void arrived(const QString& name);
    void removed(const QString& name);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
