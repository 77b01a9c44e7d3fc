#pragma once

#include <QByteArray>
#include <string>

// The property the ".spi" reader must keep for any input: it never crashes, and a document it
// accepts is written out as a file that reads back to the same content. Empty result: fine;
// otherwise what went wrong.
std::string checkSpiFileInput(const QByteArray& bytes);
