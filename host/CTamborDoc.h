#pragma once

#include "CDocument.h"

// Placeholder until the ".spi" document is built.
class CTamborDoc : public CDocument
{
    Q_OBJECT
public:
    explicit CTamborDoc(QObject* parent = nullptr);
};
