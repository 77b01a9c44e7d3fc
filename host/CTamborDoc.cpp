#include "CTamborDoc.h"

CTamborDoc::CTamborDoc(QObject* parent) : CDocument(parent) {}
