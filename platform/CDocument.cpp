/*
 * Keeps a path and a modified flag and emits a signal only when one of them really changes; the
 * open and save hooks here return false and the clear hook does nothing, so a document class fills
 * them in.
 */
#include "CDocument.h"

#include <QFileInfo>

CDocument::CDocument(QObject* parent) : QObject(parent) {}
CDocument::~CDocument() = default;

void CDocument::SetPathName(const QString& path)
{
    if (path == m_pathName)
        return;
    m_pathName = path;
    Q_EMIT pathChanged(path);
}

QString CDocument::GetTitle() const
{
    if (m_pathName.isEmpty())
        return QStringLiteral("Untitled");
    return QFileInfo(m_pathName).fileName();
}

void CDocument::SetModifiedFlag(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

// The contents go first, then the path and the flag are reset, each signalling only if it was not
// already empty or clear.
bool CDocument::OnNewDocument()
{
    DeleteContents();
    SetPathName(QString());
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString&)
{
    return false;
}

bool CDocument::OnSaveDocument(const QString&)
{
    return false;
}

void CDocument::DeleteContents() {}
