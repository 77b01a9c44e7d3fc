/*
 * The default constructor delegates with the placeholder form 2318, while subclasses pass their
 * own spec.
 */
#include "CLunmarkBaseView.h"

CLunmarkBaseView::CLunmarkBaseView(QWidget* parent) : CLunmarkBaseView(templatea::ViewSpec::Form(2318), parent) {}

CLunmarkBaseView::CLunmarkBaseView(const templatea::ViewSpec& spec, QWidget* parent) : CTemplateABaseView(spec, parent) {}
