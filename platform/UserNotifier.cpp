/*
 * Implements the two conveniences over messageBox and picks the notifier in use: an installed one
 * when set, otherwise a single GUI notifier made on first use.
 */
#include "UserNotifier.h"

#include "GuiNotifier.h"

#include <atomic>

namespace {
std::atomic<UserNotifier*> g_installed{nullptr};

UserNotifier& guiNotifier()
{
    // Built on the first call and kept for the program's life; C++ makes the first construction of
    // a function-local static thread-safe.
    static GuiNotifier notifier;
    return notifier;
}
} // namespace

UserNotifier::~UserNotifier() = default;

void UserNotifier::message(const QString& text, NoticeIcon icon)
{
    messageBox(text, icon, NoticeButtons::Ok, defaultCaption());
}

bool UserNotifier::question(const QString& text, NoticeIcon icon)
{
    return messageBox(text, icon, NoticeButtons::YesNo, defaultCaption()) == NoticeResult::Yes;
}

QString UserNotifier::defaultCaption()
{
    return QStringLiteral("Tambor");
}

UserNotifier& UserNotifier::instance()
{
    // The pointer is atomic, so a notifier installed on one thread is seen by callers on others;
    // it is not owned, so it must outlive its use.
    if (UserNotifier* n = g_installed.load())
        return *n;
    return guiNotifier();
}

void UserNotifier::setInstance(UserNotifier* notifier)
{
    g_installed.store(notifier);
}

UserNotifier& userNotifier()
{
    return UserNotifier::instance();
}
