/*
 * Binds the first relay view class to its register table.
 */
#include "CBrenlowRelay1.h"

CBrenlowRelay1::CBrenlowRelay1(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Relay1(), parent) {}
