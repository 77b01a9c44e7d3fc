#pragma once

#include "CFormView.h"
#include "CoalescedRefresh.h"
#include "DeviceChangeFilter.h"
#include "PendingWordDisplay.h"
#include "ReplyDecoder.h"
#include "StatusPanes.h"
#include "WindowMessage.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>

class CCtrlMessageBar;
class CFileView;
class CSpiWordBar;
class CTamborApp;
class CViewStack;
class QActionGroup;
class QDockWidget;
class QMenu;
class QToolBar;

// The program's main window: menus, the "Standard" toolbar, the status bar panes, the top
// "SPI Words" bar, the left "Device View" pane and one form view at a time in the centre. It
// receives the dongle's replies and the word-sent notices as window messages, switches the
// views and follows the dongle's arrival and removal.
class CMainFrame : public QMainWindow, public CMessageTarget
{
    Q_OBJECT
public:
    explicit CMainFrame(CTamborApp* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Switches to the view of (device, group); returns the view shown afterwards when it is
    // the one of that pair, nullptr when the pair has no view (the old view stays).
    CFormView* ShowDeviceView(const QString& device, const QString& group);
    CFormView* GetActiveView() const { return m_activeView; }
    // Makes `view` (already created, e.g. the template's first view) the shown view.
    void SetActiveView(CFormView* view);
    // Adds a created view to the central area without showing it.
    void AddView(CFormView* view);
    // Deletes every view (their workers stop with them); the frame and its panes stay.
    void DestroyViews();
    CFormView* CachedView(const QString& key) const { return m_viewCache.value(key, nullptr); }

    CSpiWordBar* wordBar() const { return m_wordBar; }
    CFileView* fileView() const { return m_fileView; }
    QDockWidget* wordBarDock() const { return m_wordDock; }
    QDockWidget* deviceViewDock() const { return m_treeDock; }
    StatusPanes& panes() { return m_panes; }
    void SetPaneText(int id, const QString& text) { m_panes.setText(id, text); }
    // The word bar's lamps and the word panes follow the traffic at most once per screen
    // refresh; this draws what is waiting now (tests, and whoever reads them back).
    void FlushWordDisplay() { m_wordRefresh.Flush(); }
    bool WordDisplayPending() const { return m_wordRefresh.Pending(); }
    QActionGroup* lookActions() const { return m_looks; }
    QMenu* editPopup() const { return m_editPopup; }
    QMenu* explorerPopup() const { return m_explorerPopup; }
    QMenu* recentFilesMenu() const { return m_recentMenu; }

    void OnDeviceChange(DeviceChangeFilter::Event event, const QString& name);
    void SetApplicationLook(int id);
    void SaveWindowState() const;
    void RestoreWindowState();

    // State the views and the application read (names as the rest of the program uses them).
    std::uint8_t m_otherChip = 0;
    QHash<QString, CFormView*> m_viewCache;
    std::array<std::uint8_t, 5> FirmwareRecord{};
    std::uint8_t m_wideReconnectDone = 0;

    static QString keySingleCommand() { return QStringLiteral("GenericSingle Command"); }
    static QString keyBatchCommands() { return QStringLiteral("GenericBatch Commands"); }

Q_SIGNALS:
    // The user asked to close the window (File > Exit, the close button, SIGTERM, the end of
    // the session); the application decides whether it may close. Once it may, a download that
    // runs is stopped.
    void closeRequested(bool* accept);
    void fileDropped(const QString& path);
    // The window was closed for good (the program ends).
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createDocks();
    LRESULT OnSpiWordSent(WPARAM wParam, LPARAM lParam);
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam);
    void OnVersionReply(const ReplyDecoder::Reply& reply);
    // To the active view (unless `toActive` is false) and to the cached generic views, which
    // hear every message once.
    void forwardToViews(UINT message, WPARAM wParam, LPARAM lParam, bool toActive = true);
    void showWord(PendingWordDisplay::Row row, const std::uint8_t* bits, int count);
    void drawPendingWords();
    void updateRecentFiles();

    CTamborApp* m_app;
    StatusPanes m_panes;
    CSpiWordBar* m_wordBar = nullptr;
    QDockWidget* m_wordDock = nullptr;
    CFileView* m_fileView = nullptr;
    QDockWidget* m_treeDock = nullptr;
    QToolBar* m_toolBar = nullptr;
    CViewStack* m_viewStack = nullptr;
    QPointer<CFormView> m_activeView;
    QActionGroup* m_looks = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_editPopup = nullptr;
    QMenu* m_explorerPopup = nullptr;
    CCtrlMessageBar* m_messageBar = nullptr;
    QString m_text; // reused for the status texts, so a word costs no allocation
    PendingWordDisplay m_pendingWords;
    CoalescedRefresh m_wordRefresh{[this] { drawPendingWords(); }};
};
