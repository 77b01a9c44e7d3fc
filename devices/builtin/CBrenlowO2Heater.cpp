/*
 * Binds the O2-heater view class to its fixed register table.
 */
#include "CBrenlowO2Heater.h"

CBrenlowO2Heater::CBrenlowO2Heater(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::O2Heater(), parent) {}
