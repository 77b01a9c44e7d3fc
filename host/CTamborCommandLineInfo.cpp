/*
 * Collects the program's own arguments: each device name sets its flag and makes the next
 * parameter the path, and deviceName() ranks the flags it finds.
 */
#include "CTamborCommandLineInfo.h"

void CTamborCommandLineInfo::ParseParam(const QString& parameter, bool, bool)
{
    // This runs before the name checks, so a device name in the path position becomes the path and
    // also sets its own flag.
    if (m_nextIsPath) {
        m_path = parameter;
        m_nextIsPath = false;
    }
    if (parameter == QLatin1String("Pallix")) {
        m_pallix = true;
        m_nextIsPath = true;
    } else if (parameter == QLatin1String("Quarrow")) {
        m_quarrow = true;
        m_nextIsPath = true;
    } else if (parameter == QLatin1String("Istrel")) {
        m_istrel = true;
        m_nextIsPath = true;
    }
}

void CTamborCommandLineInfo::Parse(const QStringList& parameters)
{
    for (qsizetype i = 0; i < parameters.size(); ++i)
        ParseParam(parameters.at(i), false, i + 1 == parameters.size());
}

QString CTamborCommandLineInfo::deviceName(bool corvaneMarker) const
{
    if (m_quarrow)
        return QStringLiteral("Quarrow");
    if (m_pallix)
        return QStringLiteral("Pallix");
    if (m_istrel)
        return corvaneMarker ? QStringLiteral("Corvane") : QStringLiteral("Istrel");
    return {};
}
