#pragma once

#include "CBase24View.h"

#include <cstdint>

// The base of the Orrick views: the 24-bit base with the board's own status packets. Its
// digital input is one flag.
class CBaseView : public CBase24View
{
    Q_OBJECT
public:
    explicit CBaseView(const regrows::FormSpec& form, QWidget* parent = nullptr);

    using CBase24View::OnDigitalInput;
    // The board's status input (command 5 answers).
    virtual void OnDigitalInput(bool on);

    // The profile's handler of status packets: command 10 carries the motor current (to
    // OnAdcValue), command 5 the status input (to OnDigitalInput of an Orrick view).
    static void OnStatusPacket(CBase24View& view, const std::uint8_t* packet);
};
