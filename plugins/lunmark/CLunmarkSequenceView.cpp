/*
 * Builds the base view from a sequence spec rather than a form.
 */
#include "CLunmarkSequenceView.h"

CLunmarkSequenceView::CLunmarkSequenceView(QWidget* parent)
    : CLunmarkBaseView(templatea::ViewSpec::Sequence(2332), parent)
{
}
