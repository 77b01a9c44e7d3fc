#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// How a register row offers its Write.
enum class BrenlowWrite {
    Enabled,  // a Write button that sends the write command
    Disabled, // a Write button shown disabled (the register cannot be written)
    None,     // no Write button at all
};

// One register row of a built-in view: eight bit cells with Read and Write beside them.
struct BrenlowRow
{
    const char* box;   // caption of the frame around the row; consecutive rows share a frame
    const char* label; // fixed label beside the row, or nullptr
    int code;          // the row code a Read makes pending; replies with this code paint the row
    std::uint8_t readCommand;
    std::uint8_t writeCommand; // used only when write is Enabled
    BrenlowWrite write;
    std::array<const char*, 8> captions; // bit 7 first, as the form shows them left to right

    // Caption of the cell of data bit `bit` (0..7).
    QString caption(int bit) const { return QString::fromLatin1(captions[7 - bit]); }
};

struct BrenlowViewTable
{
    const char* className;   // the view class that shows the table
    const char* formCaption; // caption of the frame around the whole form
    bool framedRows;         // rows sit in captioned frames (all but the test-mode view)
    std::vector<BrenlowRow> rows;
};

// One entry of the tachometer view's output-mode radio buttons.
struct BrenlowTachMode
{
    const char* caption;
    bool cell5;
    bool cell6;
    bool applyFrequency; // then cells 0..2 follow the frequency list again
};

// The register maps of the built-in device family, as data.
class BrenlowRegisterTables
{
public:
    static const BrenlowViewTable& Injector1();
    static const BrenlowViewTable& Injector2();
    static const BrenlowViewTable& Relay1();
    static const BrenlowViewTable& Relay2();
    static const BrenlowViewTable& TachDriver();
    static const BrenlowViewTable& LampDriver();
    static const BrenlowViewTable& BatterySwitch();
    static const BrenlowViewTable& O2Heater();
    static const BrenlowViewTable& Ignition1();
    static const BrenlowViewTable& Ignition2();
    static const BrenlowViewTable& Watchdog();
    static const BrenlowViewTable& VRS();
    static const BrenlowViewTable& OffOnPower();
    static const BrenlowViewTable& TestMode();

    // All fourteen tables, register views first, the test-mode view last.
    static std::vector<const BrenlowViewTable*> All();

    // The tachometer view's "Oscillator Frequency (Hz)" entries; entry n sets cells 0..2 to n.
    static const std::array<const char*, 7>& TachFrequencies();
    // Its "TACHOUT Mode" buttons, in form order.
    static const std::array<BrenlowTachMode, 3>& TachModes();

    // The 16-bit words of a row: read = command byte with data 0, write = command byte with
    // the row's data (bit i = cell i).
    static std::uint16_t ReadWord(const BrenlowRow& row);
    static std::uint16_t WriteWord(const BrenlowRow& row, std::uint8_t data);
    // Element i = bit i of the word, i = 0..15; bits above 15 are dropped.
    static std::vector<std::uint8_t> BitsOfWord(unsigned word);
};
