#include "NoticeLog.h"

const QLoggingCategory& tamborNotice()
{
    // Info and debug are off unless the rules switch the category on.
    static const QLoggingCategory category("tambor.notice", QtWarningMsg);
    return category;
}

void logNotice(const char* kind, const QString& text)
{
    const QLoggingCategory& category = tamborNotice();
    if (!category.isInfoEnabled())
        return;
    QString line = text.simplified();
    QMessageLogger(nullptr, 0, nullptr, category.categoryName()).info("%s: %s", kind, qPrintable(line));
}
