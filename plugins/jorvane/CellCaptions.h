#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

namespace jorvane {

// The captions of a row of bit cells, cell 0 first, from its fields: a field of several cells
// gives "<name>\r\n[i]" per cell (blanks in the name break the line too: "SEGDRV\r\nDLY\r\n[0]"),
// a one-cell field its name broken at the blanks ("VCCREG\r\nUV"; "CONFIG EN" stays whole), a
// spare "_" per cell.
class CellCaptions
{
public:
    struct Field
    {
        const char* name;
        int count = 1;
    };
    enum class BlankLine {
        None,   // no caption starts with an empty line
        Spares, // the spares "_" do
        All,    // every caption does
    };

    static std::vector<QString> Of(std::initializer_list<Field> fields, BlankLine blankLine = BlankLine::None);
};

} // namespace jorvane
