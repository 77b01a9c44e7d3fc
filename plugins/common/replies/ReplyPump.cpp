#include "ReplyPump.h"

#include <QCoreApplication>
#include <QThread>

bool ReplyPump::OnInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ReplyPump::Pump()
{
    if (OnInterfaceThread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
