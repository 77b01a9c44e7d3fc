#pragma once

#include <QHash>
#include <QString>

class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

// The frame's status-bar panes, kept by their indicator ids: 0 the message area, 2 a text
// pane, 1 the progress bar of the firmware programming, 126 the dongle firmware, 310 the word
// sent and 311 the word received.
class StatusPanes
{
public:
    static constexpr int kMessage = 0;
    static constexpr int kProgress = 1;
    static constexpr int kProgressText = 2;
    static constexpr int kFirmware = 126;
    static constexpr int kWordSent = 310;
    static constexpr int kWordReceived = 311;

    static QString initialFirmwareText() { return QStringLiteral("SPI Dongle FW Ver: Unknown      "); }

    void create(QStatusBar* bar);

    void setText(int id, const QString& text);
    QString text(int id) const;
    // Width 0 hides a pane (the progress panes while nothing is programmed).
    void setPaneWidth(int id, int width);
    int paneWidth(int id) const;
    QProgressBar* progress() const { return m_progress; }
    QLabel* label(int id) const { return m_labels.value(id, nullptr); }

private:
    QStatusBar* m_bar = nullptr;
    QProgressBar* m_progress = nullptr;
    QHash<int, QLabel*> m_labels;
};
