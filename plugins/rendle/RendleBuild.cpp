/*
 * Builds the Rendle description once, as a function-local static, with its single Registers view.
 */
#include "RendleBuild.h"

#include "CRendleRegisterView.h"

const SmallModule::Build& RendleBuild()
{
    static const SmallModule::Build build{
        "Sollan/Rendle", "Registers", {"C:\\RendleTM.txt"}, {{"Registers", &CRendleRegisterView::staticMetaObject}}, true};
    return build;
}
