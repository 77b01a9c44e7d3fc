#pragma once

#include "FrameworkApi.h"

#include <QObject>
#include <QString>

// The document base: a path, a title and a modified flag, with the hooks a document class
// fills in. One document is open at a time (single-document program).
class TAMBOR_API CDocument : public QObject
{
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    QString GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path);
    // File name without folder, or "Untitled" for a new document.
    QString GetTitle() const;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // Hooks: return false on failure (the caller keeps the old state).
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    virtual void DeleteContents();

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);

private:
    QString m_pathName;
    bool m_modified = false;
};
