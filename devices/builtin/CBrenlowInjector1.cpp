/*
 * Binds the first injector view class to its register table.
 */
#include "CBrenlowInjector1.h"

CBrenlowInjector1::CBrenlowInjector1(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Injector1(), parent) {}
