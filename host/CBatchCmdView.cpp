#include "CBatchCmdView.h"

CBatchCmdView::CBatchCmdView(QWidget* parent) : CFormView(parent) {}
