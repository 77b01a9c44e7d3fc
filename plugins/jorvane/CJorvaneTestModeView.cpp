/*
 * Shows the test-mode form and reads a row by sending only the last of its read words, or nothing
 * when the row has none.
 */
#include "CJorvaneTestModeView.h"

#include "JorvaneProfile.h"
#include "JorvaneTestModeForm.h"

CJorvaneTestModeView::CJorvaneTestModeView(QWidget* parent)
    : CBase24View(jorvane::Profile(), jorvane::TestModeForm(), parent)
{
}

void CJorvaneTestModeView::ReadRow(int row)
{
    const regrows::Words words = Model().ReadWords(row);
    if (!words.empty())
        ReadInFrame(row, words.back());
}
