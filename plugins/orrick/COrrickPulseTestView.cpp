#include "COrrickPulseTestView.h"

COrrickPulseTestView::COrrickPulseTestView(QWidget* parent) : CBaseView(regrows::FormSpec::Empty(5004), parent) {}
