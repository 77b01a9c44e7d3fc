#pragma once

class QWidget;

// The spacing of a form's layouts, which may give a few pixels of height where a form is only
// a little taller than its window: the room between controls shrinks, never the controls.
class FormSpacing
{
public:
    // The least height `form` needs at `width`, as its layouts compute it now.
    static int NeededHeight(QWidget* form, int width);

    // Lays `form` out with its vertical spacing and margins `steps` pixels tighter than usual
    // (none below a couple of pixels); 0 gives it back its usual spacing.
    static void Tighten(QWidget* form, int steps);

    // Tightens `form` by the fewest steps (up to `most`) at which it fits `height` at `width`,
    // and returns them; 0 when it does not fit that way: it keeps its usual spacing.
    static int FitHeight(QWidget* form, int width, int height, int most);
};
