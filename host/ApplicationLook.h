#pragma once

#include <QString>

// The selectable looks of the "Application Look" menu (ids 205..219), as Qt styles and
// palettes. The chosen id is kept as "ApplicationLook" in the settings.
class ApplicationLook
{
public:
    static constexpr int kDefault = 216;

    struct Entry
    {
        int id;
        const char* text;
    };
    static const Entry* entries(int* count);

    static int stored();
    static void store(int id);
    // Applies the look to the whole application.
    static void apply(int id);
};
