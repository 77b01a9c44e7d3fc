#pragma once

#include <QString>

class CColorStatic;

// Empty when the cell's caption, laid out in the cell's font and wrapped at the cell's width,
// fits inside the cell's frame; otherwise what sticks out, for the failure message.
QString captionOverflow(const CColorStatic* cell);
