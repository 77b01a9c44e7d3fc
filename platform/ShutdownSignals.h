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
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;

Q_SIGNALS:
    void shutdownRequested(int signalNumber);

private:
    void onReadable();
    QSocketNotifier* m_notifier = nullptr;
};
