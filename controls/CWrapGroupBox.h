#pragma once

#include "FrameworkApi.h"

#include <QGroupBox>
#include <QStringList>

// A group box whose title wraps at spaces where the box is narrower than the title ("SG LPM
// Voltage Threshold Register (Clear to use LPM voltage threshold, ...)", "Command Part out of
// Watchdog Inhibit Mode"), its contents moving down by the lines added. It asks for the room of
// its title on one line by preference, and for no less than its widest word. (The lines follow
// the width it is given: its height is right once a layout has placed it, a pass later.)
class TAMBOR_API CWrapGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit CWrapGroupBox(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The title's lines at the box width `width`.
    QStringList TitleLines(int width) const;
    // Pixels the lines after the first take at `width`.
    int ExtraHeight(int width) const;
    // The room the style leaves left of the title, kept on the right as well.
    int TitleIndent() const;
    // Moves the contents below the title's lines at the present width.
    void PlaceContents();
};
