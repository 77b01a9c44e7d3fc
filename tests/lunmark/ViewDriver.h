#pragma once

#include <cstdint>
#include <string>

class CTemplateABaseView;

// Drives a template-A view through its widgets, as a user would.
struct ViewDriver
{
    // Clicks the button or cell of that object name; "NAME=i" chooses item i of a list;
    // "reply HEX" delivers a reply as the host forwards one.
    static void Act(CTemplateABaseView* view, const std::string& action);
    // Clicks the register's shown cells until they show `value`.
    static void ClickCellsTo(CTemplateABaseView* view, int reg, std::uint32_t value);
    // The register's bits as its cells show them.
    static std::uint32_t ShownCells(CTemplateABaseView* view, int reg);
};
