#pragma once

#include "UserNotifier.h"

// Shows real windows on the interface thread; callers on other threads wait for the answer.
// A worker's wait ends without a window, with the answer of a dismissed box, when the
// interface thread cannot show it: after the main event loop has ended, while a
// DismissWorkerPrompts scope is alive, or when the request is thrown away unread (the
// application object goes away).
class TAMBOR_API GuiNotifier : public UserNotifier
{
public:
    NoticeResult messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                            const QString& caption) override;
    void timedNotice(const QString& text, const QString& caption, int ms) override;
    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) override;

    // What a box closed without a choice answers: Cancel where it has one, else No, else Ok.
    static NoticeResult dismissedAnswer(NoticeButtons buttons);
    // Workers now waiting for a window of this notifier (diagnostics and tests).
    static int waitingWorkers();
};
