#include "CBrenlowVRS.h"

CBrenlowVRS::CBrenlowVRS(QWidget* parent) : CBrenlowBaseView(BrenlowRegisterTables::VRS(), parent) {}
