#pragma once

#include <QString>

// The per-run folders that stand in for the user's configuration, data and drive C:.
class TestEnvironment
{
public:
    // Creates fresh folders and points the environment at them. Called by main() before the
    // QApplication exists.
    static void setUp();
    static QString root();
    static QString configHome();
    static QString dataHome();
    static QString driveC();
    // Empties the three folders (between tests that must not see each other's files).
    static void reset();
    // Folder of the built program (bin/), where Plugins/ lies.
    static QString binDir();
};
