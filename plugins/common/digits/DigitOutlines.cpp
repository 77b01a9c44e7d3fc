/*
 * Builds the segment outlines for seven-segment, fourteen-segment and colon/dot characters by
 * parsing short point lists with CDSegment::FromText. Only a few outlines of each kind are written
 * out. The rest come from those few through Mirrored(W), Flipped() or both. Each function returns
 * its outlines in the segment order the header lists, so callers pick a segment by its position in
 * the vector.
 */
#include "DigitOutlines.h"

namespace {
// Every outline literal here is plain Latin-1 text, so fromLatin1 is enough to turn it into a
// QString for parsing.
CDSegment s(const char* text) { return CDSegment::FromText(QString::fromLatin1(text)); }
// W is the mirror width that every Mirrored call below uses.
constexpr int W = DigitOutlines::kDigitWidth;
} // namespace

std::vector<CDSegment> DigitOutlines::SevenSegment(bool rounded)
{
    if (!rounded) {
        // The square-cornered set needs only three literals; the other four segments are
        // reflections of the top and upper-left outlines.
        const CDSegment top = s("(5,4) (12,11) (36,11) (43,4)");
        const CDSegment upperLeft = s("(4,6) (4,40) (11,36) (11,13)");
        const CDSegment middle = s("(6,41) (14,45) (34,45) (42,41) (34,37) (14,37)");
        // Upper right is the mirrored upper left, lower left is the flipped upper left, lower
        // right is mirrored and then flipped, and the bottom is the flipped top.
        return {top,
                upperLeft,
                upperLeft.Mirrored(W),
                middle,
                upperLeft.Flipped(),
                upperLeft.Mirrored(W).Flipped(),
                top.Flipped()};
    }
    const CDSegment top = s("m(6,4) c(5,5) c(5,6) c(8,9) l(12,11) l(36,11) l(39,4)");
    const CDSegment upperLeft = s("m(4,9) l(4,39) c(6,40) c(7,40) c(9,38) l(11,36) l(11,12)");
    // Unlike the square set, the rounded upper right is written out in full instead of being taken
    // as upperLeft.Mirrored(W).
    const CDSegment upperRight = s("m(37,36) c(39,38) c(41,40) l(42,40) l(44,39) l(44,6) c(42,4) c(41,4) c(39,8) l(37,12)");
    const CDSegment middle = s("m(8,41) l(12,45) l(36,45) l(40,41) l(36,37) l(12,37)");
    // The lower right is the rounded upper right turned over, not mirrored.
    return {top, upperLeft, upperRight, middle, upperLeft.Flipped(), upperRight.Flipped(), top.Flipped()};
}

std::vector<CDSegment> DigitOutlines::FourteenSegment(bool rounded)
{
    // Our own outlines: verticals and the top as in the seven-segment cell, thin centre bars,
    // slanted diagonals between them, and middle halves that leave the centre free.
    const CDSegment centre = rounded ? s("m(21,16) c(22,13) c(26,13) l(27,16) l(27,33) c(26,36) c(22,36) l(21,33)")
                                     : s("(24,13) (27,16) (27,33) (24,36) (21,33) (21,16)");
    // This single diagonal outline yields all four diagonals, through mirroring, flipping, or
    // both.
    const CDSegment diagonal = rounded ? s("m(12,14) c(13,12) c(15,13) l(20,28) l(20,34) c(19,36) c(17,35) l(12,20)")
                                       : s("(12,13) (15,13) (20,28) (20,35) (17,35) (12,20)");
    // Only the left half of the middle bar is written; the right half at index 7 is its mirror.
    const CDSegment middleLeft =
        rounded ? s("m(6,41) c(7,39) c(9,37) l(20,37) l(23,41) l(20,45) l(10,45) c(8,44) c(7,43) l(6,41)")
                : s("(6,41) (10,37) (20,37) (23,41) (20,45) (10,45)");
    const CDSegment upperLeft = rounded ? s("m(4,9) l(4,39) c(6,40) c(7,40) c(9,38) l(11,36) l(11,12)")
                                        : s("(4,6) (4,40) (11,36) (11,13)");
    const CDSegment top = rounded ? s("m(7,4) c(5,5) c(6,8) l(12,11) l(36,11) c(42,8) c(43,5) l(41,4)")
                                  : s("(5,4) (12,11) (36,11) (43,4)");
    // Indices 10 and 13 are the bottom and the top: the bottom is the flipped top, and the top
    // comes last.
    return {centre,
            diagonal,
            diagonal.Mirrored(W),
            diagonal.Flipped(),
            diagonal.Mirrored(W).Flipped(),
            centre.Flipped(),
            middleLeft,
            middleLeft.Mirrored(W),
            upperLeft,
            upperLeft.Flipped(),
            top.Flipped(),
            upperLeft.Mirrored(W).Flipped(),
            upperLeft.Mirrored(W),
            top};
}

std::vector<CDSegment> DigitOutlines::ColonDot()
{
    // Three 9-by-9 squares share x from 4 to 13, inside kColonDotWidth. Their y spans are 23–32,
    // 50–59 and 68–77.
    return {s("(4,23) (13,23) (13,32) (4,32)"), s("(4,50) (13,50) (13,59) (4,59)"), s("(4,68) (13,68) (13,77) (4,77)")};
}
