/*
 * Wraps a modal QMessageBox with an optional self-closing timer and maps the box's answer to
 * NoticeResult; box() is non-null only while Show runs.
 */
#include "CMsgBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

CMsgBox::CMsgBox(QWidget* parent) : m_parent(parent) {}

CMsgBox::~CMsgBox() = default;

NoticeResult CMsgBox::Show(const QString& text, const QString& caption, int ms, NoticeButtons type, bool autoClose)
{
    m_caption = caption;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (type) {
    case NoticeButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case NoticeButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case NoticeButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case NoticeButtons::Ok: break;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, m_parent.data());
    m_box = &box;
    // The timer and the box both live on this stack frame, so a timeout can never reach a later
    // box. A negative ms becomes 0, which closes the box as soon as its event loop runs.
    QTimer timer;
    if (autoClose) {
        // Closes this box through its own object; the answer is the default button's.
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &box, [&box] {
            QPushButton* def = box.defaultButton();
            box.done(def ? box.standardButton(def) : QMessageBox::Ok);
        });
        timer.start(qMax(0, ms));
    }
    const int button = box.exec();
    m_box = nullptr;
    // Any answer not listed here, Ok included, is reported as Ok.
    switch (button) {
    case QMessageBox::Cancel: return NoticeResult::Cancel;
    case QMessageBox::Yes: return NoticeResult::Yes;
    case QMessageBox::No: return NoticeResult::No;
    default: return NoticeResult::Ok;
    }
}
