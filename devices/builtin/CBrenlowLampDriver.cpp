/*
 * Binds the lamp-driver view class to its fixed register table.
 */
#include "CBrenlowLampDriver.h"

CBrenlowLampDriver::CBrenlowLampDriver(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::LampDriver(), parent) {}
