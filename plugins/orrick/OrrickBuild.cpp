#include "OrrickBuild.h"

#include "COrrickModeView.h"
#include "COrrickPulseTestView.h"

const SmallModule::Build& OrrickBuild()
{
    // "Mode" is mapped but not listed, so the host never asks for it.
    static const SmallModule::Build build{"Orrick",
                                          "PWM Test",
                                          {"C:\\OrrickTM.txt", "C:\\TestMode\\OrrickTM.txt"},
                                          {{"Mode", &COrrickModeView::staticMetaObject},
                                           {"PWM Test", &COrrickPulseTestView::staticMetaObject}},
                                          false};
    return build;
}
