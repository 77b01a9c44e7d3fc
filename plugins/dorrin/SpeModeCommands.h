#pragma once

#include "DorrinWord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dorrin {

// One secured mode change: a read of SPE_MODE whose reply is answered with SecureModeWord.
struct SpeModeCommand
{
    int stepLabel;      // LabelTable index of its step name in sequences
    SpeMode mode;
    bool keepBits67;    // only bits 0..5 of the random code inverted (asserts SAFEb)
    bool refreshFirst;  // a simple watchdog refresh goes out before the read
    const char* caption; // its button in the SPE Mode view
    const char* key;     // object name of that button
};

// The six mode changes the SPE Mode view offers and the sequence runner performs, in the order
// the view's buttons stand.
class SpeModeCommands
{
public:
    static const std::vector<SpeModeCommand>& All();
    // The command whose step name is `stepName` (exact); -1 when none.
    static int Find(const QString& stepName);
    static QStringList StepNames();
    // The secured write that answers the SPE_MODE reply `reply` for command `index`.
    static std::uint32_t AnswerWord(int index, std::uint32_t reply);
};

} // namespace dorrin
