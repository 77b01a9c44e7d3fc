#pragma once

#include <QStackedWidget>

// The frame's views, one shown at a time. It asks for the room of the view shown only, so that
// the scroll area around it scrolls a view only when that view does not fit, whatever larger
// views were shown before.
class CViewStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit CViewStack(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
};
