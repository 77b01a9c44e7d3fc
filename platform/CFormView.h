#pragma once

#include "FrameworkApi.h"
#include "WindowMessage.h"

#include <QWidget>

class CDocument;
class QAbstractScrollArea;

// Base of every form view: the generic views, the built-in device views and the plug-ins'
// views. Views are created from their runtime class (a QMetaObject with a Q_INVOKABLE
// constructor taking the parent widget) and receive window messages through WindowProc.
class TAMBOR_API CFormView : public QWidget, public CMessageTarget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CFormView(QWidget* parent = nullptr);
    ~CFormView() override;

    // Creates a view of runtime class `cls` (which must derive from CFormView); nullptr when
    // the class cannot be created.
    static CFormView* CreateFromClass(const QMetaObject* cls, QWidget* parent);
    // True when this view is of runtime class `cls` or derived from it.
    bool IsKindOf(const QMetaObject* cls) const;

    CDocument* GetDocument() const { return m_document; }
    void SetDocument(CDocument* document) { m_document = document; }

    // Runs OnInitialUpdate once, however often it is called.
    void InitialUpdate();
    bool InitialUpdateDone() const { return m_initialUpdateDone; }

    // Dispatches WM_SPI_WORD_SENT and WM_SPI_DATA to the hooks below; every other message
    // goes to OnMessage.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void OnInitialUpdate();
    // Shown or hidden by the program (not by the window system restoring a minimised window).
    virtual void OnShowWindow(bool show);
    // wParam = count (bits of a reply, or 0 for the firmware record), lParam = data.
    virtual LRESULT OnSpiData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnWordSent(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Fills the view with `page`. The view does not scroll it: the frame's one scroll area
    // scrolls a view that is wider or taller than the window, so its cells are not squeezed.
    // Call once, from the constructor.
    void SetScrollingPage(QWidget* page);
    // The frame's scroll area that shows the view, if any.
    QAbstractScrollArea* EnclosingScrollArea() const;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CDocument* m_document = nullptr;
    bool m_initialUpdateDone = false;
};
