/*
 * Binds the first ignition view class to its register table.
 */
#include "CBrenlowIgnition1.h"

CBrenlowIgnition1::CBrenlowIgnition1(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Ignition1(), parent) {}
