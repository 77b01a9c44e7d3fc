/*
 * Builds and manages the status-bar panes by id: create adds the label panes and the progress bar
 * as permanent widgets, and the other methods look panes up by id. The message id is routed to the
 * status bar's temporary message instead. Until create runs there is no bar and there are no
 * panes, so the setters do nothing and the getters return empty values.
 */
#include "StatusPanes.h"

#include "NoticeLog.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

void StatusPanes::create(QStatusBar* bar)
{
    m_bar = bar;
    auto addLabel = [&](int id, const QString& text) {
        auto* label = new QLabel(text, bar);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setTextFormat(Qt::PlainText);
        m_labels.insert(id, label);
        bar->addPermanentWidget(label);
        return label;
    };
    // Panes appear left to right in the order they are added, and the progress text and bar start
    // hidden until setPaneWidth gives them a width.
    QLabel* programming = addLabel(kProgressText, QString());
    programming->setVisible(false);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("pane1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setVisible(false);
    bar->addPermanentWidget(m_progress);
    addLabel(kFirmware, initialFirmwareText());
    addLabel(kWordSent, QStringLiteral("Word Sent: 0x00000000000000"));
    addLabel(kWordReceived, QStringLiteral("Word Rcvd: 0x00000000000000"));
}

void StatusPanes::setText(int id, const QString& text)
{
    // The dongle's state and the programming text tell the user what happened.
    if ((id == kFirmware || id == kProgressText) && !text.trimmed().isEmpty() && text != this->text(id))
        logNotice("status", text);
    if (id == kMessage) {
        if (m_bar)
            m_bar->showMessage(text);
        return;
    }
    if (QLabel* label = m_labels.value(id, nullptr))
        label->setText(text);
}

QString StatusPanes::text(int id) const
{
    if (id == kMessage)
        return m_bar ? m_bar->currentMessage() : QString();
    const QLabel* label = m_labels.value(id, nullptr);
    return label ? label->text() : QString();
}

void StatusPanes::setPaneWidth(int id, int width)
{
    // The progress bar is not in m_labels, so its id is mapped by hand; unknown ids are ignored.
    QWidget* pane = id == kProgress ? static_cast<QWidget*>(m_progress) : m_labels.value(id, nullptr);
    if (!pane)
        return;
    if (width <= 0) {
        pane->setVisible(false);
        return;
    }
    pane->setFixedWidth(width);
    pane->setVisible(true);
}

int StatusPanes::paneWidth(int id) const
{
    const QWidget* pane = id == kProgress ? static_cast<const QWidget*>(m_progress) : m_labels.value(id, nullptr);
    // isHidden is false for a pane that was never hidden, even before the bar is shown, so a width
    // is reported then too.
    return pane && !pane->isHidden() ? pane->width() : 0;
}
