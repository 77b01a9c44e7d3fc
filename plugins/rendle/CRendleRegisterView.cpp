#include "CRendleRegisterView.h"

CRendleRegisterView::CRendleRegisterView(QWidget* parent) : CBaseView(parent) {}

void CRendleRegisterView::OnInitialUpdate()
{
    if (initialised)
        return;
    initialised = true;
}
