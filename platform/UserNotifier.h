#pragma once

#include "FrameworkApi.h"

#include <QString>

enum class NoticeIcon { None, Information, Exclamation, Stop, Question };
enum class NoticeButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class NoticeResult { Ok, Cancel, Yes, No };

// Every message box, question, timed notice and file dialog of the program goes through the
// one notifier. It may be called from any thread: the interface thread shows the window and a
// worker that asked waits for the answer, as it would for a message box of its own. Tests
// install a RecordingNotifier so that nothing ever waits on a modal window.
class TAMBOR_API UserNotifier
{
public:
    virtual ~UserNotifier();

    virtual NoticeResult messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                                    const QString& caption) = 0;
    // A notice that closes itself after `ms` milliseconds (the user may close it sooner).
    virtual void timedNotice(const QString& text, const QString& caption, int ms) = 0;
    // Empty result: the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& directory, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter) = 0;

    // Conveniences over messageBox with the program's caption.
    void message(const QString& text, NoticeIcon icon = NoticeIcon::Exclamation);
    bool question(const QString& text, NoticeIcon icon = NoticeIcon::Question);

    static QString defaultCaption(); // "Tambor"

    // The notifier in use: the GUI one unless a test installed another.
    static UserNotifier& instance();
    // Installs `notifier` (not owned); nullptr restores the GUI notifier.
    static void setInstance(UserNotifier* notifier);
};

// While one exists, message boxes and dialogs that worker threads ask the GUI notifier for
// are not shown: a worker already waiting for one, and any that asks meanwhile, gets the
// answer of a dismissed box at once. The interface thread holds one while it waits for
// workers without handling events (joining them at shut-down), so a worker that waits for a
// box cannot hang it. Boxes asked for on the interface thread itself are not affected.
class TAMBOR_API DismissWorkerPrompts
{
public:
    DismissWorkerPrompts();
    ~DismissWorkerPrompts();
    DismissWorkerPrompts(const DismissWorkerPrompts&) = delete;
    DismissWorkerPrompts& operator=(const DismissWorkerPrompts&) = delete;
};

// Shorthand for UserNotifier::instance().
TAMBOR_API UserNotifier& userNotifier();
