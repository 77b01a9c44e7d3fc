#pragma once

#include "CLunmarkBaseView.h"

namespace templatea {
class SequencePanel;
}

// "Sequencial Commands": the plug-in's sequence list as a table, edited, saved, loaded and run.
class CLunmarkSequenceView : public CLunmarkBaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkSequenceView(QWidget* parent = nullptr);

    templatea::SequencePanel* Panel() const { return SequenceWidget(); }
};
