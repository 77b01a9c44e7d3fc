#include "CBrenlowWatchdog.h"

CBrenlowWatchdog::CBrenlowWatchdog(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Watchdog(), parent) {}
