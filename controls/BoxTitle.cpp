#include "BoxTitle.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>

namespace {
// Titles up to this long fit beside the controls of any box.
constexpr int kLongestTitle = 60;
} // namespace

void BoxTitle::KeepShort(QGroupBox* box, QBoxLayout* layout)
{
    const QString title = box->title();
    const int open = title.indexOf(QStringLiteral(" ("));
    if (title.size() <= kLongestTitle || open <= 0 || !title.endsWith(QLatin1Char(')')))
        return;
    box->setTitle(title.left(open));
    auto* explanation = new QLabel(title.mid(open + 1), box);
    explanation->setWordWrap(true);
    layout->insertWidget(0, explanation);
}
