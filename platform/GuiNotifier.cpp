#include "GuiNotifier.h"

#include "CMsgBox.h"
#include "NoticeLog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {
bool canShowWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && !QCoreApplication::closingDown();
}

// Requests of worker threads waiting for the interface thread. One lock guards all of it.
struct PendingPrompt
{
    bool started = false;   // the interface thread took it up: its window is (or was) shown
    bool finished = false;  // the queued call is gone, run or thrown away
    bool dismissed = false; // answered without a window
};

std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<std::shared_ptr<PendingPrompt>> g_waiting;
int g_dismissScopes = 0;
bool g_loopEnded = false;
QCoreApplication* g_watchedApp = nullptr;

// Under g_mutex. Also a worker whose box is already up stops waiting: the interface thread
// may be about to join it from inside that box's loop. The box stays until it is closed;
// its answer then goes nowhere.
void dismissWaiting()
{
    for (const auto& prompt : g_waiting)
        prompt->dismissed = true;
    g_changed.notify_all();
}

// Under g_mutex. Once the main event loop has ended nobody answers a box any more: the
// program is closing and its interface thread may be joining the very worker that asks.
void watchForLoopEnd(QCoreApplication* app)
{
    if (g_watchedApp == app)
        return;
    g_watchedApp = app;
    g_loopEnded = false;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
        std::lock_guard lock(g_mutex);
        g_loopEnded = true;
        dismissWaiting();
    });
}

// Watched from the moment the application object exists, so that a worker's first request
// coming only after the loop has ended is refused too.
void watchNewApplication()
{
    std::lock_guard lock(g_mutex);
    watchForLoopEnd(QCoreApplication::instance());
}
Q_COREAPP_STARTUP_FUNCTION(watchNewApplication)

// Ends the worker's wait when the queued call goes away, whether it ran or was discarded
// unread (the application object destroyed with it still queued).
struct FinishOnRelease
{
    explicit FinishOnRelease(std::shared_ptr<PendingPrompt> p) : prompt(std::move(p)) {}
    FinishOnRelease(const FinishOnRelease&) = delete;
    FinishOnRelease& operator=(const FinishOnRelease&) = delete;
    std::shared_ptr<PendingPrompt> prompt;
    ~FinishOnRelease()
    {
        std::lock_guard lock(g_mutex);
        prompt->finished = true;
        g_changed.notify_all();
    }
};

void logUnshown(const QString& text)
{
    if (!text.isEmpty())
        qWarning("Not shown (no window can be shown now): %s", qPrintable(text));
}

// Runs fn on the interface thread and returns its result; a worker waits for it unless the
// interface thread cannot answer (see GuiNotifier), then `dismissed` is returned. fn must own
// everything it uses: a worker that stops waiting leaves it behind.
template <typename R, typename Fn>
R onInterfaceThread(Fn fn, R dismissed, const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without a running application (start-up failures, shut-down) there is no window to show
    // and no interface thread to wait for.
    if (!canShowWindows()) {
        logUnshown(text);
        return dismissed;
    }
    if (QThread::currentThread() == app->thread())
        return fn();

    struct Prompt : PendingPrompt
    {
        R answer;
    };
    auto prompt = std::make_shared<Prompt>();
    prompt->answer = dismissed;
    {
        std::lock_guard lock(g_mutex);
        watchForLoopEnd(app);
        if (g_loopEnded || g_dismissScopes > 0) {
            logUnshown(text);
            return dismissed;
        }
        g_waiting.push_back(prompt);
    }
    auto release = std::make_shared<FinishOnRelease>(prompt);
    QMetaObject::invokeMethod(
        app,
        [prompt, release, fn]() mutable {
            {
                std::lock_guard lock(g_mutex);
                if (prompt->dismissed)
                    return;
                prompt->started = true;
            }
            R answer = fn();
            std::lock_guard lock(g_mutex);
            if (!prompt->dismissed)
                prompt->answer = std::move(answer);
        },
        Qt::QueuedConnection);
    release.reset();

    std::unique_lock lock(g_mutex);
    g_changed.wait(lock, [&] { return prompt->finished || prompt->dismissed; });
    g_waiting.erase(std::remove(g_waiting.begin(), g_waiting.end(), prompt), g_waiting.end());
    if (prompt->dismissed && !prompt->started)
        logUnshown(text);
    return prompt->dismissed ? dismissed : prompt->answer;
}

QMessageBox::Icon toIcon(NoticeIcon icon)
{
    switch (icon) {
    case NoticeIcon::Information: return QMessageBox::Information;
    case NoticeIcon::Exclamation: return QMessageBox::Warning;
    case NoticeIcon::Stop: return QMessageBox::Critical;
    case NoticeIcon::Question: return QMessageBox::Question;
    case NoticeIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toButtons(NoticeButtons buttons)
{
    switch (buttons) {
    case NoticeButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case NoticeButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case NoticeButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case NoticeButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

NoticeResult fromButton(int button)
{
    switch (button) {
    case QMessageBox::Yes: return NoticeResult::Yes;
    case QMessageBox::No: return NoticeResult::No;
    case QMessageBox::Cancel: return NoticeResult::Cancel;
    default: return NoticeResult::Ok;
    }
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}
} // namespace

NoticeResult GuiNotifier::dismissedAnswer(NoticeButtons buttons)
{
    switch (buttons) {
    case NoticeButtons::OkCancel:
    case NoticeButtons::YesNoCancel: return NoticeResult::Cancel;
    case NoticeButtons::YesNo: return NoticeResult::No;
    case NoticeButtons::Ok: break;
    }
    return NoticeResult::Ok;
}

int GuiNotifier::waitingWorkers()
{
    std::lock_guard lock(g_mutex);
    return int(std::count_if(g_waiting.begin(), g_waiting.end(),
                             [](const auto& p) { return !p->finished && !p->dismissed; }));
}

NoticeResult GuiNotifier::messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                                     const QString& caption)
{
    logNotice("message", text);
    return onInterfaceThread(
        [text, icon, buttons, caption] {
            QMessageBox box(toIcon(icon), caption, text, toButtons(buttons), dialogParent());
            // Escape on a Yes/No box means No, as users expect.
            if (buttons == NoticeButtons::YesNo)
                box.setEscapeButton(QMessageBox::No);
            return fromButton(box.exec());
        },
        dismissedAnswer(buttons), text);
}

void GuiNotifier::timedNotice(const QString& text, const QString& caption, int ms)
{
    logNotice("notice", text);
    onInterfaceThread(
        [text, caption, ms] {
            CMsgBox box(dialogParent());
            box.Show(text, caption, ms, NoticeButtons::Ok, true);
            return 0;
        },
        0, text);
}

QString GuiNotifier::openFileName(const QString& caption, const QString& directory, const QString& filter)
{
    return onInterfaceThread(
        [caption, directory, filter] {
            return QFileDialog::getOpenFileName(dialogParent(), caption, directory, filter);
        },
        QString(), QString());
}

QString GuiNotifier::saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    return onInterfaceThread(
        [caption, suggestedPath, filter] {
            return QFileDialog::getSaveFileName(dialogParent(), caption, suggestedPath, filter);
        },
        QString(), QString());
}

DismissWorkerPrompts::DismissWorkerPrompts()
{
    std::lock_guard lock(g_mutex);
    ++g_dismissScopes;
    dismissWaiting();
}

DismissWorkerPrompts::~DismissWorkerPrompts()
{
    std::lock_guard lock(g_mutex);
    --g_dismissScopes;
}
