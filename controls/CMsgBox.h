#pragma once

#include "FrameworkApi.h"
#include "UserNotifier.h"

#include <QObject>
#include <QMessageBox>
#include <QPointer>
#include <QString>

class QWidget;

// A message box that closes itself after a time: short notices of the dongle's state that must
// not wait for the user. The timer belongs to the box it was started for and closes that box
// only, never another window that happens to bear the same caption.
// Interface thread only; from elsewhere use userNotifier().timedNotice(), which comes here.
class TAMBOR_API CMsgBox : public QObject
{
    Q_OBJECT
public:
    explicit CMsgBox(QWidget* parent = nullptr);
    ~CMsgBox() override;

    // Shows the box modally and returns when it is closed, by the user or, with autoClose,
    // after `ms` milliseconds.
    NoticeResult Show(const QString& text, const QString& caption, int ms,
                      NoticeButtons type = NoticeButtons::Ok, bool autoClose = true);

    // The box while Show() runs, else null.
    QMessageBox* box() const { return m_box; }
    QString caption() const { return m_caption; }

private:
    QPointer<QWidget> m_parent;
    QPointer<QMessageBox> m_box;
    QString m_caption;
};
