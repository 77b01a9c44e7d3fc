#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A register view described as data: rows of bit cells with the words their buttons send,
// the lists and radio groups that write codes into cells, hex entry fields and plain command
// buttons. CRegisterRowsView builds and runs it. Nothing here knows a device's word layout:
// words are whatever the owning view's frame sender takes, and the engine only ORs the cells
// in at `dataShift`.
namespace regrows {

using Words = std::vector<std::uint32_t>;

enum RowButton : unsigned {
    ReadButton = 1,
    WriteButton = 2,
    SeqButton = 4,
    ClearButton = 8,
};

struct RowSpec
{
    QString key;   // object-name prefix: "<key>.cell.<k>", "<key>.Read", "<key>.value", ...
    QString title; // caption of the row's box
    // One caption per cell, cell 0 first; cell k holds bit k of the row's value. A null
    // caption is a hidden cell: its bit is held, painted and sent, but not shown.
    std::vector<QString> captions;
    std::uint32_t readOnlyMask = 0; // cells a click does not toggle (replies still paint them)
    std::uint32_t initial = 0;      // value set by the one-time set-up
    unsigned buttons = 0;           // RowButton flags

    std::optional<std::uint32_t> readWord;  // sent by Read; its reply is painted
    Words readPrefix;                       // sent before the read word; replies not painted
    std::optional<std::uint32_t> writeWord; // Write sends writeWord | value << dataShift
    Words writePrefix;                      // sent before the write word
    int dataShift = 0;
    int replyShift = 0; // cell k is painted from reply bit replyShift + k
    int paintRow = -1;  // the row a Read's reply paints; -1: this row

    QString seqName;     // "> Seq" records "<seqName>,<write word in upper-case hex>"
    QString valueFormat; // printf format of the value label ("0x%04X"); empty: no label
    QString note;        // text under the cells
    int cellsPerLine = 0; // 0: one line up to 16 cells, else lines of 12

    int Width() const { return int(captions.size()); }
    std::uint32_t Mask() const { return Width() >= 32 ? 0xFFFFFFFFu : ((1u << Width()) - 1u); }
    bool Hidden(int cell) const { return cell < 0 || cell >= Width() || captions[cell].isNull(); }
};

struct FieldEntry
{
    QString text;
    std::uint32_t code = 0;
    bool markerOnly = false; // listed only while the form's marker file exists
};

// A list or a radio group that writes a code into cells of a row. Bit i of the code goes to
// cell `cells[i]`, so permuted and scattered bit maps are plain data.
struct FieldSpec
{
    enum class Kind { List, Radio };
    Kind kind = Kind::List;
    QString key;   // object name ("<key>.list", radios "<key>.<position>")
    QString title; // caption of its box, or of the list in its row's box
    QString note;  // text under the list
    int row = -1;  // -1: tied to no cells; the view reads the selection
    std::vector<int> cells;
    std::uint32_t clearMask = 0; // cells cleared before the code is placed
    std::vector<FieldEntry> entries;
    int initial = 0;               // selected or checked at set-up; -1: none
    bool initialSetsCells = true;  // the initial entry's code goes into the cells at set-up
    bool followsCells = false;     // re-selected from the cells after clicks, replies and clears
    // Selection from the cells where the plain code match does not tell it; may adjust the
    // row's value (a field that clears cells it overrides). Returns a listed position or -1.
    std::function<int(std::uint32_t& rowValue)> fromCells;
    bool inRowBox = false; // stands under its row's cells instead of in a box of its own
    // A list tied to no row may stand in the box of these commands (CommandSpec::group), its
    // title as a label on its left, before the box's buttons. Empty: a box of its own.
    QString group;
};

// A hexadecimal entry field tied to a row: "Set Bits" puts its value into the cells, and a
// click on a cell writes the row's value back into it.
struct HexFieldSpec
{
    QString key;
    QString caption;
    int row = 0;
    int digits = 6;
    QString setCaption = QStringLiteral("Set Bits");
};

// A button that sends fixed words, optionally with a "> Seq" beside it. `id` >= 0 marks an
// action of the view's own, which its RunCommand override carries out.
struct CommandSpec
{
    QString group; // box the button stands in; a row's title puts it on that row's button line
    QString caption;
    QString key;
    Words words;
    QString seqName; // "" = no "> Seq"
    QString seqValue;
    int id = -1;
    bool newLine = false; // starts a new line in its own box (long lists of commands)
};

struct FormSpec
{
    int formId = 0;
    std::vector<RowSpec> rows;
    std::vector<FieldSpec> fields;
    std::vector<HexFieldSpec> hexFields;
    std::vector<CommandSpec> commands;
    std::vector<QString> notes; // lines at the foot of the form
    QString markerFile;         // as "C:\\X.txt": decides the markerOnly entries at set-up

    static FormSpec Empty(int formId)
    {
        FormSpec spec;
        spec.formId = formId;
        return spec;
    }
};

} // namespace regrows
