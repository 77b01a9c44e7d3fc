/*
 * Binds the second ignition view class to its register table.
 */
#include "CBrenlowIgnition2.h"

CBrenlowIgnition2::CBrenlowIgnition2(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Ignition2(), parent) {}
