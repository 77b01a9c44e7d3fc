#pragma once

#include "FrameworkApi.h"

#include <QString>
#include <QStringView>
#include <memory>

class QSettings;

// Where the program keeps and finds things.
class TAMBOR_API AppPaths
{
public:
    // Folder of the running executable.
    static QString executableDir();
    // <executable folder>/Plugins
    static QString pluginsDir();
    // $XDG_DATA_HOME/Tambor (created on demand by writers).
    static QString appDataDir();
    // Where a save dialog offers `fileName` for something not saved before: in the home folder,
    // never in the current folder (the program's Plugins folder).
    static QString savePath(const QString& fileName);
    // The persisted settings (organisation "Ostrand", application "Tambor").
    static std::unique_ptr<QSettings> settings();

    // The folder standing in for the root of drive C: $TAMBOR_DRIVE_C (a relative one taken
    // from the folder the program started in), or $XDG_DATA_HOME/Tambor/drive_c when unset.
    static QString driveCRoot();
    // Maps "C:\TestMode\X.txt" to <drive C root>/TestMode/X.txt. Names are matched exactly
    // (case-sensitive). "/" counts like "\", doubled separators and "." are ignored, ".." is
    // resolved; a path whose ".." would leave the drive-C folder gives "" (refused). A path
    // that does not start with "C:" is returned with "\" turned to "/".
    static QString mapDriveC(QStringView windowsPath);
    // True when the marker exists on drive C (its attributes can be read, as for a folder
    // too); false for any other path.
    static bool markerExists(QStringView windowsPath);
};
