/*
 * Declares one factory per Lunmark view; each, defined in LunmarkViewSpecs.cpp, returns a new
 * templatea::ViewSpec by value on every call, so a caller may change what it gets. MarkerFile is
 * inline here and is the path AmuxViewSpec hands to its table builder.
 */
#pragma once

#include "ViewSpec.h"

#include <QString>

// The tables of the plug-in's views: registers, cells, words, step names and choices.
namespace lunmark {

// The test-mode marker file.
inline QString MarkerFile() { return QStringLiteral("C:\\LunmarkTM.txt"); }

// The status and fault registers with their read and sequence buttons, plus the chip's command
// words.
templatea::ViewSpec CommandsViewSpec();
templatea::ViewSpec ConfigViewSpec();
templatea::ViewSpec SgtristateViewSpec();
templatea::ViewSpec SgWetLevel0ViewSpec();
templatea::ViewSpec SgWetLevel1ViewSpec();
templatea::ViewSpec SgWetLevel2ViewSpec();
templatea::ViewSpec SpWetLevelViewSpec();
templatea::ViewSpec ContWetEnViewSpec();
templatea::ViewSpec IntEnViewSpec();
templatea::ViewSpec LpmConfigViewSpec();
templatea::ViewSpec WakeupViewSpec();
templatea::ViewSpec CompOnlyViewSpec();
templatea::ViewSpec LpmVtLevelViewSpec();
templatea::ViewSpec LpmPollLevelViewSpec();
templatea::ViewSpec LpmSlowPollViewSpec();
templatea::ViewSpec LpmDebounceViewSpec();
templatea::ViewSpec AmuxViewSpec();
templatea::ViewSpec TmViewSpec();
templatea::ViewSpec TestMode1ViewSpec();
templatea::ViewSpec TestMode2ViewSpec();
templatea::ViewSpec FuseViewSpec();
templatea::ViewSpec SgConfigViewSpec();
templatea::ViewSpec SpConfigViewSpec();
templatea::ViewSpec TmSupport0ViewSpec();

} // namespace lunmark
