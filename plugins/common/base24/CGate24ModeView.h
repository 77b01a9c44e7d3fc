#pragma once

#include "CBase24View.h"

#include <cstdint>
#include <vector>

// The two operating-mode registers of the gate driver (0x00 and 0x01, whose cells 7..9 are
// read-only) and four control lines of its board, each with a High and a Low button that send
// one dongle command. The lines that need newer dongle firmware are shown only once a
// firmware record allows them; a plug-in whose profile gates nothing shows all of them.
class CGate24ModeView : public CBase24View
{
    Q_OBJECT
public:
    struct LineButton
    {
        const char* group;
        const char* caption;
        const char* key;
        std::uint8_t command;
        std::uint32_t value;
        bool needsNewFirmware;
    };
    static const std::vector<LineButton>& LineButtons();
    static regrows::FormSpec ModeForm();

    explicit CGate24ModeView(const Gate24Profile& profile, QWidget* parent = nullptr);

    void ShowModeControls(bool show) override;
    void RunCommand(int command) override;
};
