#include "CBaseView.h"

#include "OrrickProfile.h"
#include "SmallReplyDispatch.h"

CBaseView::CBaseView(const regrows::FormSpec& form, QWidget* parent) : CBase24View(orrick::Profile(), form, parent) {}

void CBaseView::OnDigitalInput(bool) {}

void CBaseView::OnStatusPacket(CBase24View& view, const std::uint8_t* packet)
{
    using Kind = SmallReplyDispatch::Action::Kind;
    const SmallReplyDispatch::Action a = SmallReplyDispatch::Status(SmallReplyDispatch::Variant::Orrick, packet);
    if (a.kind == Kind::Adc) {
        view.OnAdcValue(a.adc);
    } else if (a.kind == Kind::Input) {
        // The mode view shares the gate driver's base and has no input of its own.
        if (auto* orrickView = qobject_cast<CBaseView*>(&view))
            orrickView->OnDigitalInput(a.input);
    }
}
