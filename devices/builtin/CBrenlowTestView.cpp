/*
 * Adds an Activate Test Mode button below the test-mode register rows, which sends the three fixed
 * access words in order through the shared send path.
 */
#include "CBrenlowTestView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CBrenlowTestView::CBrenlowTestView(QWidget* parent)
    : CBrenlowBaseView(BrenlowRegisterTables::TestMode(), parent)
{
    m_activate = new QPushButton(QStringLiteral("Activate Test Mode"), this);
    auto* line = new QHBoxLayout;
    line->addWidget(m_activate);
    line->addStretch(1);
    // Above the stretch that ends the form.
    FormLayout()->insertLayout(FormLayout()->count() - 1, line);
    connect(m_activate, &QPushButton::clicked, this, &CBrenlowTestView::ActivateTestMode);
}

void CBrenlowTestView::ActivateTestMode()
{
    for (std::uint16_t word : kTestModeAccessSequence)
        SendWord16(word);
}
