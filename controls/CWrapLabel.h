#pragma once

#include "FrameworkApi.h"

#include <QLabel>

// A label that wraps its text at spaces only where the form is too narrow for it: it asks for
// the text on one line by preference (a plain wrapping label asks for a few short lines), and
// for no less than its widest word.
class TAMBOR_API CWrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CWrapLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
