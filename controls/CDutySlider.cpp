#include "CDutySlider.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>

CDutySlider::CDutySlider(const QStringList& labels, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, std::max(0, int(labels.size()) - 1));
    m_slider->setTickInterval(1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(m_slider, 0, 0, 1, std::max(1, int(labels.size())));
    for (int i = 0; i < labels.size(); ++i) {
        auto* label = new QLabel(labels[i], this);
        label->setAlignment(i == 0 ? Qt::AlignLeft : i == labels.size() - 1 ? Qt::AlignRight : Qt::AlignHCenter);
        grid->addWidget(label, 1, i);
        grid->setColumnStretch(i, 1);
    }
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (!m_quiet)
            Q_EMIT moved(position);
    });
}

int CDutySlider::Position() const { return m_slider->value(); }

void CDutySlider::SetPosition(int position)
{
    m_quiet = true;
    m_slider->setValue(position);
    m_quiet = false;
}
