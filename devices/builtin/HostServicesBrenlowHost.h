#pragma once

#include "BrenlowHost.h"

#include <functional>

// BrenlowHost over the application's HostServices: words go through SendSpiWord with code 16
// (which takes the writer's lock and shows the failure notice itself), the word format goes to
// the main frame as WM_SET_WORD_FORMAT (16, SPI type 1), and the other-chip flag comes from a
// source the frame provides.
class HostServicesBrenlowHost : public BrenlowHost
{
public:
    using OtherChipSource = std::function<bool()>;

    void SetWordFormat16() override;
    int FirmwareMajor() const override;
    SendResult SendWord16(const BitVector& bits) override;
    // HostServices keeps its flag itself on every SendSpiWord; it has no setter for the case
    // the view decides alone (firmware unknown), so this records nothing there.
    void SetSendFailed(bool failed) override;
    std::optional<bool> OtherChip() const override;

    // The frame hands in how to read its other-chip flag; without one the flag reads 0.
    static void setOtherChipSource(OtherChipSource source);
};
