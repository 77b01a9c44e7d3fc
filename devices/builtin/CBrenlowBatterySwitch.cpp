/*
 * Binds the battery-switch view class to its fixed register table.
 */
#include "CBrenlowBatterySwitch.h"

CBrenlowBatterySwitch::CBrenlowBatterySwitch(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::BatterySwitch(), parent) {}
