#pragma once

#include "FrameworkApi.h"

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the interface thread, so that they close the
// program along the same path as File > Exit.
class TAMBOR_API ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    // What the signals do once this object is gone: the default action again, or (the
    // program's choice) still nothing, because the program is then already ending and a
    // signal during its tear-down must not turn a clean exit into a killed one.
    enum class Afterwards { RestoreDefault, KeepIgnoring };

    explicit ShutdownSignals(QObject* parent = nullptr, Afterwards afterwards = Afterwards::RestoreDefault);
    ~ShutdownSignals() override;

Q_SIGNALS:
    void shutdownRequested(int signalNumber);

private:
    void onReadable();
    QSocketNotifier* m_notifier = nullptr;
    Afterwards m_afterwards;
};
