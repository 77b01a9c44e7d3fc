#include "CMicrocodeViewPanel.h"

#include "CMicrocodeBaseView.h"

CMicrocodeViewPanel::CMicrocodeViewPanel(CMicrocodeBaseView* view) : QWidget(view), m_view(view) {}

bool CMicrocodeViewPanel::SendFrame(std::uint32_t value, int bits)
{
    return bits == 32 ? m_view->SendWord32(value) : m_view->SendWord(value);
}
