#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QMetaObject;
struct PluginModule;

// Decides, without touching any widget, which view class a device-tree pair (device, group)
// shows and which device-specific adjustments go with it.
class ViewResolver
{
public:
    struct Result
    {
        const QMetaObject* viewClass = nullptr; // nullptr: nothing is switched
        bool otherChip = false;                 // the pair belongs to "Caddox"
        bool force16 = false;                   // built-in family: word length 16
        bool dorrinCaptions = false;            // relabel the received row for "Dorrin"
        bool reconnectWide = false;             // daisy-chain reconnect with 32-byte reads
    };

    // `plugin` is the module mapped to `device` (nullptr when none); `firmwareRecord` is
    // 0x80, 0xFA, major, minor, patch.
    static Result resolve(const QString& device, const QString& group, const PluginModule* plugin,
                          const std::array<std::uint8_t, 5>& firmwareRecord, bool wideReconnectDone);

    // Caption of received-row cell `index` for "Dorrin"; empty where the bit number stays.
    static QString dorrinCaption(int index);
};
