#pragma once

#include "WindowMessage.h"

#include <QWidget>
#include <vector>

// The program's main window as a plug-in sees it: records the messages posted or sent to it.
class RecordingHostWindow : public QWidget, public CMessageTarget
{
public:
    struct Message
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
    std::vector<Message> messages;

protected:
    bool event(QEvent* e) override { return DispatchWindowMessage(this, e) || QWidget::event(e); }
};
