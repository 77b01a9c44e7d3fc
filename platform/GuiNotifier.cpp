#include "GuiNotifier.h"

#include "CMsgBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

namespace {
bool canShowWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && !QCoreApplication::closingDown();
}

// Runs fn on the interface thread and returns its result; a worker waits for it.
template <typename Fn>
auto onInterfaceThread(Fn fn) -> decltype(fn())
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without a running application (start-up failures, shut-down) there is no window to show
    // and no interface thread to wait for: the default answer is given.
    if (!canShowWindows())
        return decltype(fn()){};
    if (QThread::currentThread() == app->thread())
        return fn();
    decltype(fn()) result{};
    QMetaObject::invokeMethod(app, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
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

NoticeResult GuiNotifier::messageBox(const QString& text, NoticeIcon icon, NoticeButtons buttons,
                                     const QString& caption)
{
    if (!canShowWindows())
        qWarning("%s", qPrintable(text));
    return onInterfaceThread([&] {
        QMessageBox box(toIcon(icon), caption, text, toButtons(buttons), dialogParent());
        // Escape on a Yes/No box means No, as users expect.
        if (buttons == NoticeButtons::YesNo)
            box.setEscapeButton(QMessageBox::No);
        return fromButton(box.exec());
    });
}

void GuiNotifier::timedNotice(const QString& text, const QString& caption, int ms)
{
    if (!canShowWindows())
        qWarning("%s", qPrintable(text));
    onInterfaceThread([&] {
        CMsgBox box(dialogParent());
        box.Show(text, caption, ms, NoticeButtons::Ok, true);
        return 0;
    });
}

QString GuiNotifier::openFileName(const QString& caption, const QString& directory, const QString& filter)
{
    return onInterfaceThread(
        [&] { return QFileDialog::getOpenFileName(dialogParent(), caption, directory, filter); });
}

QString GuiNotifier::saveFileName(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    return onInterfaceThread(
        [&] { return QFileDialog::getSaveFileName(dialogParent(), caption, suggestedPath, filter); });
}
