#include "CTamborView.h"

CTamborView::CTamborView(QWidget* parent) : CFormView(parent) {}
