#pragma once

#include "BuildConfig.h"
#include "CTemplateABaseView.h"
#include "NorvaneViewSpecs.h"
#include "ViewDriver.h"
#include "ViewSpec.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

// The two builds of the Norvane folder, and their views built straight from the tables.
namespace norvanetest {

struct Build
{
    const char* device;
    const norvane::BuildConfig& config;
    const char* marker;      // file name below drive C
    const char* otherMarker; // the other build's
    QStringList always;      // groups listed without the marker file
};

const std::vector<Build>& Builds();

const QStringList& MarkerGroups();

// The table of every mapped group, by group name; null for a name no build maps.
using SpecFunction = templatea::ViewSpec (*)(const norvane::BuildConfig&);
SpecFunction SpecOf(const QString& group);
// Every mapped group, in listing order.
const QStringList& MappedGroups();

// A view of `group` as the build's class makes it, set up and shown.
std::unique_ptr<CTemplateABaseView> OpenView(const Build& build, const QString& group);

inline void Act(CTemplateABaseView* view, const std::string& action) { ViewDriver::Act(view, action); }

// Creates the marker file below drive C.
void CreateMarker(const char* file);

} // namespace norvanetest
