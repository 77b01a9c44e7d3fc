#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Processes events until `done` holds or `ms` pass; true when it held.
bool waitUntil(const std::function<bool()>& done, int ms = 5000);

// "09 30 00 ..." of a packet: two lower-case hex digits a byte, single spaces.
QString hexBytes(const std::vector<std::uint8_t>& bytes);
