#pragma once

#include "CTemplateABaseView.h"

// The base of every view of this plug-in. Created by itself it is the empty placeholder form;
// each register view passes its table.
class CLunmarkBaseView : public CTemplateABaseView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CLunmarkBaseView(QWidget* parent = nullptr);

protected:
    CLunmarkBaseView(const templatea::ViewSpec& spec, QWidget* parent);
};
