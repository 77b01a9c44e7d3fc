#include "CDutySlider.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {
// The slider, telling where the style puts the handle (and so the tick) of a position.
class ScaleSlider : public QSlider
{
public:
    using QSlider::QSlider;

    int HandleCentre(int position) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.sliderPosition = position;
        option.sliderValue = position;
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        return handle.left() + handle.width() / 2;
    }
};
} // namespace

CDutySlider::CDutySlider(const QString& caption, const QStringList& labels, QWidget* parent) : QWidget(parent)
{
    // Grows and stays as high as a slider does.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    if (!caption.isEmpty())
        grid->addWidget(new QLabel(caption, this), 0, 0, Qt::AlignVCenter);

    auto* slider = new ScaleSlider(Qt::Horizontal, this);
    m_slider = slider;
    m_slider->setRange(0, std::max(0, int(labels.size()) - 1));
    m_slider->setTickInterval(1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(m_slider, 0, 1);
    grid->setColumnStretch(1, 1);

    // The labels are placed by hand: a layout would share the width among them, which puts
    // them beside the ticks as soon as the slider is wider than the labels.
    m_scale = new QWidget(this);
    int height = 0;
    int width = 0;
    for (const QString& text : labels) {
        auto* label = new QLabel(text, m_scale);
        label->setAlignment(Qt::AlignCenter);
        label->resize(label->sizeHint());
        height = std::max(height, label->height());
        width += label->width() + 4;
        m_labels.push_back(label);
    }
    m_scale->setFixedHeight(height);
    m_scale->setMinimumWidth(width);
    grid->addWidget(m_scale, 1, 1);

    m_slider->installEventFilter(this);
    m_scale->installEventFilter(this);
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

bool CDutySlider::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::StyleChange:
        PlaceLabels();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Each label centred under its tick, kept inside the strip at the two ends.
void CDutySlider::PlaceLabels()
{
    const auto* slider = static_cast<const ScaleSlider*>(m_slider);
    const int offset = m_slider->x() - m_scale->x();
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        QLabel* label = m_labels[i];
        label->resize(label->sizeHint());
        const int centre = offset + slider->HandleCentre(int(i));
        const int left = std::clamp(centre - label->width() / 2, 0, std::max(0, m_scale->width() - label->width()));
        label->move(left, 0);
    }
}
