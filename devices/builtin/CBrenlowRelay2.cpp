/*
 * Binds the second relay view class to its register table.
 */
#include "CBrenlowRelay2.h"

CBrenlowRelay2::CBrenlowRelay2(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Relay2(), parent) {}
