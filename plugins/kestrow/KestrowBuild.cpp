/*
 * Builds the Kestrow module description once, mapping "Kestrow Reg" to CKestrowRegisterView's
 * meta-object.
 */
#include "KestrowBuild.h"

#include "CKestrowRegisterView.h"

const SmallModule::Build& KestrowBuild()
{
    static const SmallModule::Build build{
        "Kestrow", "Kestrow Reg", {"C:\\KestrowTM.txt"}, {{"Kestrow Reg", &CKestrowRegisterView::staticMetaObject}}, true};
    return build;
}
