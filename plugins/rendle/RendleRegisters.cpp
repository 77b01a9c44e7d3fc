/*
 * Returns one static table of the four rows, indexed by the Register enum. Each row holds its
 * caption, first cell id, labels from bit 0 upward, and its read, write and clear ids. Writable
 * and Clear treat a write or clear id of 0 as "no such button", which leaves the identification
 * row without either.
 */
#include "RendleRegisters.h"

const std::array<RendleRegisters::RowSpec, RendleRegisters::kRows>& RendleRegisters::Rows()
{
    static const std::array<RowSpec, kRows> rows{{
        {"Device Identification", 1000, {"RV0", "RV1", "RV2", "RV3", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, 1013, 0, 0},
        {"Status",
         1015,
         {"OT", "TW", "OC", "OL", "SCG1", "SCG2", "SCP1", "SCP2", "OV", "UV", "CP_UV", "FRM", "0"},
         1028, 1029, 1061},
        {"Fault Status Mask",
         1030,
         {"OT", "TW", "OC", "OL", "SCG1", "SCG2", "SCP1", "SCP2", "OV", "UV", "CP_UV", "FRM", "DOV"},
         1043, 1044, 1060},
        {"Configuration and Control",
         1045,
         {"VIN1", "VIN2", "INPUT", "MODE", "EN", "SR0", "SR1", "SR2", "ILIM0", "ILIM1", "AL", "TM", "CL"},
         1058, 1059, 1062},
    }};
    return rows;
}
