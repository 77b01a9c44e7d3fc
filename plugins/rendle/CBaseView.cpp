/*
 * The one format every Rendle view hands to CSmallBaseView, with the Rendle reply variant.
 */
#include "CBaseView.h"

const CSmallBaseView::Format CBaseView::kFormat{16, 16, 16, 1, SmallReplyDispatch::Variant::Rendle};

CBaseView::CBaseView(QWidget* parent) : CSmallBaseView(kFormat, parent) {}
