/*
 * Fixes the Kestrow frame format once and hands it to every CBaseView.
 */
#include "CBaseView.h"

const CSmallBaseView::Format CBaseView::kFormat{8, 8, 8, 0, SmallReplyDispatch::Variant::Kestrow};

CBaseView::CBaseView(QWidget* parent) : CSmallBaseView(kFormat, parent) {}
