#pragma once

#include "PluginInterface.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QPoint;
class QWidget;

// Processes events until `done` holds or `ms` pass; true when it held.
bool waitUntil(const std::function<bool()>& done, int ms = 5000);
// The same without handling events, for waits on other threads while this one must not run
// its event loop.
bool spinUntil(const std::function<bool()>& done, int ms = 5000);

// Clicks `w` as a user would: a radio button or check box on its box, anything else in its
// middle.
void userClick(QWidget* w);
// Clicks the child of `view` named `name` so. Fails the test when there is no such child.
void clickChild(QWidget* view, const QString& name);

// A file dragged from a file manager and dropped on `window`, delivered as the toolkit delivers
// a drop from the desktop: to the window, which hands it to the widget under `at`. True when
// the window accepted it.
bool dropFileOnWindow(QWidget* window, QPoint at, const QString& path);

// The bit cells "<row>.cell.<k>" of a register row as a number, cell k = bit k.
std::uint32_t rowCells(QWidget* view, const QString& row, int count);

// "09 30 00 ..." of a packet: two lower-case hex digits a byte, single spaces.
QString hexBytes(const std::vector<std::uint8_t>& bytes);

// A bit vector of `count` elements, element i = bit i of `value` (as plug-ins fill it, least
// significant bit first); elements past bit 63 are 0.
BitVector bitsOf(std::uint64_t value, int count);
