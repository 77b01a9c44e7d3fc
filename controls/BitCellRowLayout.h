#pragma once

#include "WidthFirstLayout.h"

#include <map>
#include <vector>

// The cells of one register in even columns, `perLine` to a line, bit 0 at the right of the
// bottom line and the highest bit at the left of the top one (a line short of cells is the
// top one, its cells at the right). Where the window cannot give every cell the least width
// it asks for, lines of eight or more cells break in half: a row of sixteen becomes two even
// lines of eight, the higher bits on top, with one column width for all lines. A cell may
// have a heading above it (its bit number). Bits without a cell keep their place; a column
// empty in every line takes no room, unless the row keeps empty columns (so that a short
// register's cells keep the usual width).
class TAMBOR_API BitCellRowLayout : public WidthFirstLayout
{
public:
    // `bits` bits, `perLine` to a line (0: all on one line).
    explicit BitCellRowLayout(int bits, int perLine = 0, QWidget* parent = nullptr);

    void SetCell(int bit, QWidget* cell, QWidget* heading = nullptr);
    void SetKeepsEmptyColumns(bool keeps);
    // Whether the lines break in half when the layout is `width` pixels wide.
    bool BreaksAt(int width) const;
    // Cells to a line as last laid out.
    int CellsPerLine() const { return m_shownPerLine; }

    // A plain addition takes the lowest bit without a cell.
    void addItem(QLayoutItem* item) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

protected:
    void Taking(int index) override;

private:
    // Where each item stands, by its index.
    struct Place
    {
        int bit;
        bool heading;
    };
    // Where each cell goes at one width.
    struct Plan
    {
        int perLine = 1;
        int lines = 1;
        std::vector<int> columnX;     // left edge of each column, inside the margins; -1: empty
        std::vector<int> columnWidth;
        std::vector<int> headingHeight; // per line
        std::vector<int> cellHeight;    // per line
        std::vector<int> lineTop;       // per line, inside the margins: its headings' top
        std::vector<int> cellTop;       // per line, inside the margins: its cells' top
        int height = 0;                 // the whole row's, margins included
    };
    bool Breakable() const;
    int PerLine(bool broken) const;
    int LineOf(int bit, int perLine) const;
    int ColumnOf(int bit, int perLine) const;
    // The columns that hold a cell or heading in some line, `perLine` cells to a line.
    std::vector<bool> UsedColumns(int perLine) const;
    // The width the row takes with cells `cellWidth` wide, margins included.
    int RowWidth(int perLine, int cellWidth) const;
    int CellWidth(bool least) const;
    Plan PlanFor(int width) const;

    int m_bits;
    int m_perLine;
    bool m_keepsEmptyColumns = false;
    int m_shownPerLine;
    std::vector<Place> m_places;
    mutable std::map<int, int> m_heightAt;
};
