/*
 * Ties the single document to the main frame and runs the file commands. Create must come first:
 * it makes the document, links it to the application's SPI settings, and builds the frame and its
 * first view. It also connects closing, dropped files and title updates back to this template.
 * Each command that replaces the document goes through SaveModified first. A document that loads
 * or saves successfully gets its path set, its modified flag cleared and its file added to the
 * recent list.
 */
#include "DocTemplate.h"

#include "AppPaths.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborDoc.h"
#include "CTamborView.h"
#include "UserNotifier.h"

#include <QFileInfo>

#include <cstdio>

DocTemplate::DocTemplate(CTamborApp* app) : m_app(app)
{
    // The recent list is loaded once, when the template is made.
    m_recent.load();
}

DocTemplate::~DocTemplate()
{
    DestroyFrame();
}

bool DocTemplate::Create()
{
    // Parented to the template, the document lives as long as the template does; the frame is not
    // its parent.
    m_document = new CTamborDoc(this);
    // The document carries the application's SPI settings and word length through its file.
    CTamborApp* app = m_app;
    // Without an application, the document gets no settings link.
    if (app) {
        CTamborDoc::SettingsLink link;
        link.current = [app] { return app->GetSpiSettings(); };
        link.wordLength = [app] { return app->CurrentFrameLength(); };
        link.apply = [app](const SpiSettings& settings, int wordLength) {
            app->SetSpiSettings(settings);
            app->SetWordLength(wordLength);
        };
        m_document->SetSettingsLink(std::move(link));
    }
    auto* frame = new CMainFrame(m_app);
    m_frame = frame;
    auto* view = qobject_cast<CFormView*>(CFormView::CreateFromClass(&CTamborView::staticMetaObject, frame));
    if (!view) {
        std::fprintf(stderr, "Tambor: the main window could not be created.\n");
        // The frame is removed but the document stays, and the caller sees false.
        DestroyFrame();
        return false;
    }
    view->SetDocument(m_document);
    // The generic view normally enters itself at its first initial update; the entry is
    // made here too so the frame finds it whatever the view does.
    frame->m_viewCache.insert(CMainFrame::keySingleCommand(), view);
    frame->SetActiveView(view);
    // The frame passes a flag to fill in. The window closes only when SaveModified allows it: the
    // document is unmodified, the user answers No, or the save succeeds.
    connect(frame, &CMainFrame::closeRequested, this, [this](bool* accept) { *accept = SaveModified(); });
    connect(frame, &CMainFrame::fileDropped, this, [this](const QString& path) { OpenDocumentFile(path); });
    connect(m_document, &CDocument::modifiedChanged, this, &DocTemplate::updateTitle);
    connect(m_document, &CDocument::pathChanged, this, &DocTemplate::updateTitle);
    return true;
}

void DocTemplate::DestroyFrame()
{
    // Deleting through the guarded pointer does nothing when the frame is already gone.
    delete m_frame.data();
    m_frame = nullptr;
}

void DocTemplate::initialUpdateViews()
{
    if (!m_frame)
        return;
    // Every form view under the frame is refreshed, not only the active one.
    for (CFormView* view : m_frame->findChildren<CFormView*>())
        view->InitialUpdate();
    updateTitle();
}

void DocTemplate::updateTitle()
{
    if (m_frame && m_document)
        m_frame->setWindowTitle(m_document->GetTitle() + QStringLiteral(" - ") + title());
}

void DocTemplate::OnFileNew()
{
    if (!m_document || !SaveModified())
        return;
    // The old contents and path are dropped before OnNewDocument runs. If it fails, the modified
    // flag and the views are left as they are.
    m_document->DeleteContents();
    m_document->SetPathName(QString());
    if (!m_document->OnNewDocument())
        return;
    m_document->SetModifiedFlag(false);
    initialUpdateViews();
}

void DocTemplate::OnFileOpen()
{
    const QString path = userNotifier().openFileName(QStringLiteral("Open"), QString(),
                                                     filter() + QStringLiteral(";;All Files (*)"));
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

bool DocTemplate::OpenDocumentFile(const QString& path)
{
    // The user is asked to save before the path is checked, so a cancel leaves the current
    // document untouched.
    if (!m_document || !SaveModified())
        return false;
    const QFileInfo info(path);
    if (!info.isFile()) {
        userNotifier().message(QStringLiteral("Cannot open the file ") + path + QStringLiteral("."));
        return false;
    }
    if (!m_document->OnOpenDocument(info.absoluteFilePath()))
        return false;
    // The absolute path is stored, so the title and the recent list name the file the same way
    // whatever form the path came in.
    m_document->SetPathName(info.absoluteFilePath());
    m_document->SetModifiedFlag(false);
    m_recent.add(info.absoluteFilePath());
    initialUpdateViews();
    return true;
}

void DocTemplate::OpenRecentFile(const QString& path)
{
    // A path that exists but is not a file passes this check. OpenDocumentFile then refuses it,
    // and it stays on the list.
    if (!QFileInfo::exists(path)) {
        userNotifier().message(QStringLiteral("Cannot open the file ") + path + QStringLiteral("."));
        m_recent.remove(path);
        return;
    }
    OpenDocumentFile(path);
}

bool DocTemplate::DoSave(const QString& path)
{
    // The path, the flag and the recent list change only after a successful save.
    if (!m_document->OnSaveDocument(path))
        return false;
    m_document->SetPathName(path);
    m_document->SetModifiedFlag(false);
    m_recent.add(path);
    return true;
}

bool DocTemplate::OnFileSave()
{
    if (!m_document)
        return false;
    // A document that was never saved has no path, so it goes to Save As.
    if (m_document->GetPathName().isEmpty())
        return OnFileSaveAs();
    return DoSave(m_document->GetPathName());
}

bool DocTemplate::OnFileSaveAs()
{
    if (!m_document)
        return false;
    QString suggested = m_document->GetPathName();
    if (suggested.isEmpty())
        suggested = AppPaths::savePath(m_document->GetTitle() + defaultExtension());
    QString path = userNotifier().saveFileName(QStringLiteral("Save As"), suggested, filter());
    if (path.isEmpty())
        return false;
    // "dump" becomes "dump.spi", while "dump.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += defaultExtension();
    return DoSave(path);
}

bool DocTemplate::SaveModified()
{
    if (!m_document || !m_document->IsModified())
        return true;
    const NoticeResult answer = userNotifier().messageBox(
        QStringLiteral("Save changes to %1?").arg(m_document->GetTitle()), NoticeIcon::Exclamation,
        NoticeButtons::YesNoCancel, title());
    if (answer == NoticeResult::Cancel)
        return false;
    if (answer == NoticeResult::No)
        return true;
    // Yes saves. A Save As cancelled from here also returns false, so the caller stops as well.
    return OnFileSave();
}
