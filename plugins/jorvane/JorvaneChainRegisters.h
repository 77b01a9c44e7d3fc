#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace jorvane {

// One entry of the daisy-chain view's register lists: its text, the register word (address
// << 18) and the names of cells 0..9 while it is selected.
struct ChainRegister
{
    QString name;
    std::uint32_t word = 0;
    std::vector<QString> captions;
};

// The entries in list order.
const std::vector<ChainRegister>& ChainRegisters();
// The four ADC requests, whose read frames carry their channel (list position << 8) instead
// of the cells.
const QStringList& AdcRequestLabels();
// What a read frame of the entry `name` carries in bits 17..8: the channel of an ADC request;
// none for every other entry (the cells).
std::optional<std::uint32_t> ReadDataOf(const QString& name);

} // namespace jorvane
