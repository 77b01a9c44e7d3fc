#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A template-A register view described as data: the registers with their cells, words and
// buttons, the combos and radio groups that write bit fields of those cells, the bulk buttons
// and the plain commands. One engine (CTemplateABaseView over RegisterModel) builds and runs it.
namespace templatea {

using Words = std::vector<std::uint32_t>;

enum RegisterButton : unsigned {
    ReadButton = 1,
    WriteButton = 2,
    SeqButton = 4,
    ClearButton = 8,
    EnableAllButton = 16,
};

// A "> Seq" word that is not the Write word: base | (value of register fromReg & mask).
struct SeqWord
{
    std::uint32_t base = 0;
    int fromReg = -1;
    std::uint32_t mask = 0;
};

struct RegisterSpec
{
    QString key;          // object-name prefix of the register's widgets, e.g. "SG", "FUSE3"
    QString title;        // group box
    QString defaultText;  // static text under the cells ("" = none)
    int readByte = -1;    // command byte of the read word; -1: no Read
    int writeByte = -1;   // command byte of the write word; -1: no Write
    // One entry per data bit held, bit 0 first. A null string is a bit that is held and sent
    // but has no cell.
    std::vector<QString> captions;
    std::uint32_t initial = 0;       // cells set by the one-time set-up
    unsigned buttons = 0;            // RegisterButton flags
    QString seqName;                 // step name of "> Seq"
    std::optional<SeqWord> seq;      // "> Seq" word when it is not the Write word
    Words readPrefix;                // words sent before the read word
    Words writePrefix;               // words sent before the write word ("> Seq" records only the last)

    int Width() const { return int(captions.size()); }
    std::uint32_t Mask() const { return Width() >= 32 ? 0xFFFFFFFFu : ((1u << Width()) - 1u); }
};

struct Choice
{
    QString text;
    std::uint32_t code = 0;
    bool testModeOnly = false; // listed only when the plug-in's marker file exists
};

// A combo box or radio group that writes `width` bits at `lsb` of register `reg`. Editors are
// never updated from the cells: the cells are what Write sends.
struct EditorSpec
{
    enum class Kind { Combo, Radio };
    Kind kind = Kind::Combo;
    QString key;    // object-name prefix
    QString title;  // group box
    int reg = 0;
    int lsb = 0;
    int width = 1;
    std::vector<Choice> choices; // position -> code
    int initial = 0;             // selected (or checked) at set-up, and applied to the cells
    bool level = false;          // a wetting-level list: moved by nothing, painted by bulk buttons
};

struct BulkSpec
{
    QString caption;
    std::uint32_t code = 0;  // applied to every level editor
    bool moveLists = false;  // also selects the level in every level list
};

struct CommandSpec
{
    QString group;   // group box the button sits in
    QString caption;
    QString key;     // object name of the button
    Words words;     // sent in order, whatever the results; empty: no send button
    QString seqName; // "" = no "> Seq" button
    SeqWord seq;     // the word "> Seq" records
};

enum class PaintPolicy {
    FirstPending, // the first pending register in `paintOrder` is painted
    AllPending,   // every pending register is painted with the same reply
};

struct ViewSpec
{
    int formId = 0;
    std::vector<RegisterSpec> regs;
    std::vector<EditorSpec> editors;
    std::vector<BulkSpec> bulk;
    std::vector<CommandSpec> commands;
    PaintPolicy paintPolicy = PaintPolicy::FirstPending;
    std::vector<int> paintOrder; // empty: table order
    // Marker file (as "C:\\X.txt") whose presence at set-up adds the test-mode choices.
    QString testModeMarker;
    // The sequence view: the plug-in's sequence list, edited and run, above whatever else.
    bool sequence = false;

    // A view with no registers (placeholder forms, the sequence view).
    static ViewSpec Form(int id)
    {
        ViewSpec spec;
        spec.formId = id;
        return spec;
    }
    static ViewSpec Sequence(int id)
    {
        ViewSpec spec = Form(id);
        spec.sequence = true;
        return spec;
    }
};

} // namespace templatea
