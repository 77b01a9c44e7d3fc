/*
 * Binds the second injector view class to its register table.
 */
#include "CBrenlowInjector2.h"

CBrenlowInjector2::CBrenlowInjector2(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::Injector2(), parent) {}
