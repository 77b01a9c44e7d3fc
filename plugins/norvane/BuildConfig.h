#pragma once

namespace norvane {

// What the two plug-ins built from this folder differ in. Everything else, every SPI word
// and step name included, is the same in both.
struct BuildConfig
{
    const char* deviceName;
    const char* markerFile;        // the test-mode marker file, as "C:\\X.txt"
    bool listsSlowPollAndDebounce; // "LPM Slow Poll" and "LPM Debounce" listed (always mapped)
    bool amuxHasTempAndSg5;        // the temperature sensor and SG5 / 6 channels
    bool configHasAmuxGroup;       // the "AMUX Configuration" radio group
    bool lpmHasIntTimerAndWake;    // the interrupt-timer list and "Wake up via SPI"
    int levelCodeStep;             // 1: eight wetting levels; 2: four, code = 2 x position
    bool bulkMovesLists;           // "Set all to" also selects the level in every list

    static const BuildConfig& Norvane();
    static const BuildConfig& Morvell();
};

} // namespace norvane
