#pragma once

#include "RecentFileList.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CMainFrame;
class CTamborApp;
class CTamborDoc;

// The single-document template: makes the one document, the main frame and the frame's first
// view (the generic "Single Command" view), and runs File New/Open/Save/Save As with the
// recent-file list. Files: "Tambor Files (*.spi)", default extension ".spi".
class DocTemplate : public QObject
{
    Q_OBJECT
public:
    explicit DocTemplate(CTamborApp* app);
    ~DocTemplate() override;

    static QString filter() { return QStringLiteral("Tambor Files (*.spi)"); }
    static QString defaultExtension() { return QStringLiteral(".spi"); }
    static QString title() { return QStringLiteral("Tambor"); }

    // Creates document, frame and first view; false when any of them cannot be made.
    bool Create();
    CTamborDoc* document() const { return m_document; }
    CMainFrame* frame() const { return m_frame; }
    RecentFileList& recentFiles() { return m_recent; }

    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    // Opens `path` as the document (after asking to save a modified one); false on failure.
    bool OpenDocumentFile(const QString& path);
    // From the recent-file menu: a file that is gone is taken off the list.
    void OpenRecentFile(const QString& path);
    // Asks to save a modified document; false when the user cancels or the save fails.
    bool SaveModified();

    // Deletes the frame with all its views (and then the document).
    void DestroyFrame();

private:
    bool DoSave(const QString& path);
    void updateTitle();
    void initialUpdateViews();

    CTamborApp* m_app;
    CTamborDoc* m_document = nullptr;
    QPointer<CMainFrame> m_frame;
    RecentFileList m_recent;
};
