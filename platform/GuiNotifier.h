#pragma once

#include "UserNotifier.h"

// Shows real windows on the interface thread; callers on other threads wait for the answer.
class TAMBOR_API GuiNotifier : public UserNotifier
{
public:
    NoticeResult messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                            const QString& caption) override;
    void timedNotice(const QString& text, const QString& caption, int ms) override;
    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) override;
};
