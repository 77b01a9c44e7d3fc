/*
 * Declares one builder per view spec. Each takes the build configuration by const reference and
 * returns a templatea::ViewSpec by value, so one function serves both builds and the caller owns
 * the spec it gets back. Nothing here keeps state between calls.
 */
#pragma once

#include "BuildConfig.h"
#include "ViewSpec.h"

// The tables of the views of both builds: registers, cells, words, step names and choices.
namespace norvane {

// The BuildConfig argument is what lets one function give a different spec for each build; it is
// only read.
templatea::ViewSpec BaseViewSpec(const BuildConfig& build);
templatea::ViewSpec CommandsViewSpec(const BuildConfig& build);
templatea::ViewSpec ConfigViewSpec(const BuildConfig& build);
templatea::ViewSpec SgtristateViewSpec(const BuildConfig& build);
// The sg wet level has two builders, level 0 and level 1, while the sp wet level below has one.
templatea::ViewSpec SgWetLevel0ViewSpec(const BuildConfig& build);
templatea::ViewSpec SgWetLevel1ViewSpec(const BuildConfig& build);
templatea::ViewSpec SpWetLevelViewSpec(const BuildConfig& build);
templatea::ViewSpec ContWetEnViewSpec(const BuildConfig& build);
templatea::ViewSpec IntEnViewSpec(const BuildConfig& build);
templatea::ViewSpec LpmConfigViewSpec(const BuildConfig& build);
templatea::ViewSpec WakeupViewSpec(const BuildConfig& build);
templatea::ViewSpec CompOnlyViewSpec(const BuildConfig& build);
templatea::ViewSpec LpmVtLevelViewSpec(const BuildConfig& build);
templatea::ViewSpec LpmPollLevelViewSpec(const BuildConfig& build);
templatea::ViewSpec LpmSlowPollViewSpec(const BuildConfig& build);
templatea::ViewSpec LpmDebounceViewSpec(const BuildConfig& build);
templatea::ViewSpec AmuxViewSpec(const BuildConfig& build);
templatea::ViewSpec SequenceViewSpec(const BuildConfig& build);
templatea::ViewSpec TmViewSpec(const BuildConfig& build);
templatea::ViewSpec TestMode1ViewSpec(const BuildConfig& build);
templatea::ViewSpec TestMode2ViewSpec(const BuildConfig& build);
templatea::ViewSpec FuseViewSpec(const BuildConfig& build);
templatea::ViewSpec SgConfigViewSpec(const BuildConfig& build);
templatea::ViewSpec SpConfigViewSpec(const BuildConfig& build);
templatea::ViewSpec TmSupport0ViewSpec(const BuildConfig& build);

} // namespace norvane
