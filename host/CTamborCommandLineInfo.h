#pragma once

#include <QString>
#include <QStringList>

// The program's own command line: a device name ("Pallix", "Quarrow" or "Istrel") followed by
// a download-list path. Every other parameter is ignored; in particular no file to open is
// ever taken from it.
class CTamborCommandLineInfo
{
public:
    // Called once per parameter, in order, with the parameter exactly as given (a leading "/"
    // is a path here, never a flag marker).
    void ParseParam(const QString& parameter, bool isFlag, bool isLast);
    // Feeds every parameter (without the program name) to ParseParam.
    void Parse(const QStringList& parameters);

    bool pallix() const { return m_pallix; }
    bool quarrow() const { return m_quarrow; }
    bool istrel() const { return m_istrel; }
    bool hasDevice() const { return m_pallix || m_quarrow || m_istrel; }
    QString path() const { return m_path; }
    // The device whose "Micro Code" view start-up opens: "Quarrow" before "Pallix" before
    // "Istrel", which becomes "Corvane" when `corvaneMarker` is set. Empty without a device.
    QString deviceName(bool corvaneMarker) const;

private:
    bool m_pallix = false;
    bool m_quarrow = false;
    bool m_istrel = false;
    bool m_nextIsPath = false;
    QString m_path;
};
