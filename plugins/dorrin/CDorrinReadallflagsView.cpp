/*
 * Reads every flag bank as a chain: the command reads row 0, and each painted row reply starts the
 * next row's read until the last.
 */
#include "CDorrinReadallflagsView.h"

#include "DorrinViewSpecs.h"

CDorrinReadallflagsView::CDorrinReadallflagsView(QWidget* parent)
    : CDorrinBaseView(dorrin::ReadallflagsViewSpec(), parent)
{
}

void CDorrinReadallflagsView::RunCommand(int command)
{
    if (Model().Spec().commands.at(command).id != dorrin::ReadAllFlags) {
        CDorrinBaseView::RunCommand(command);
        return;
    }
    m_chain = true;
    ReadRow(0);
}

void CDorrinReadallflagsView::PaintReply()
{
    CDorrinBaseView::PaintReply();
    const int bank = CurrentReply().row;
    // Replies outside a chain, or other than a row paint, are only painted.
    if (!m_chain || CurrentReply().action != regrows::ReplyTag::PaintRow)
        return;
    if (bank + 1 < Model().RowCount())
        ReadRow(bank + 1);
    else
        m_chain = false;
}
