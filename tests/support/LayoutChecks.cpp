#include "LayoutChecks.h"

#include "CColorStatic.h"

#include <QFontMetrics>

QString captionOverflow(const CColorStatic* cell)
{
    QString shown = cell->GetWindowText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect room = cell->contentsRect();
    const QRect text = QFontMetrics(cell->font()).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
    if (room.contains(text))
        return {};
    return QStringLiteral("\"%1\" needs %2x%3 in %4x%5")
        .arg(QString(shown).replace(QLatin1Char('\n'), QLatin1Char('|')), QString::number(text.width()), QString::number(text.height()),
             QString::number(room.width()), QString::number(room.height()));
}
