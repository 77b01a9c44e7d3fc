#pragma once

#include <QColor>
#include <QIcon>

namespace microcode {

// Round indicator lamps drawn at run time, for the lamp buttons of the microcode views.
class LedIcons
{
public:
    static constexpr int kSize = 16;
    static QIcon Lamp(const QColor& colour);
    static QIcon Red() { return Lamp(QColor(220, 30, 30)); }
    static QIcon Green() { return Lamp(QColor(30, 190, 60)); }
};

} // namespace microcode
