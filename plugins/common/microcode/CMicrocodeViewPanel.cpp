#include "CMicrocodeViewPanel.h"

#include "CMicrocodeBaseView.h"

CMicrocodeViewPanel::CMicrocodeViewPanel(CMicrocodeBaseView* view) : QWidget(view), m_view(view) {}
