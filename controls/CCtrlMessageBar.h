#pragma once

#include "FrameworkApi.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QMenu;
class QWidget;
class MessageBarStrip;

// An information strip attached to the top of any widget, in the manner of a browser's
// notification bar: optional image, one elided line (whole text in the tool tip) or wrapped
// text, an optional close glyph and hover highlight. A click callback gets the first chance at
// clicks on the bar; otherwise a "Hide" menu opens. With "resize attached window" on, the
// widget grows and shrinks with the bar so its client area keeps its size.
//
// The bar is a plain object owned by whoever made it; it draws through a child strip of the
// attached widget and moves the widget's contents down by its height. It detaches itself when
// destroyed, and forgets a widget that goes away first.
class TAMBOR_API CCtrlMessageBar : public QObject
{
    Q_OBJECT
public:
    enum HitCode { HitBar = 256, HitClose = 257 };
    // A colour value meaning "the system's colour for this".
    static constexpr std::uint32_t kSystemColor = 0xFF000000;

    // (bar, attached widget, hit code, x, y) -> true when handled.
    using ClickCallback = std::function<bool(CCtrlMessageBar*, QWidget*, int, int, int)>;

    explicit CCtrlMessageBar(QObject* parent = nullptr);
    ~CCtrlMessageBar() override;

    // Fails for no widget, for a widget that already has a bar and when this bar is attached.
    bool Attach(QWidget* widget);
    QWidget* AttachedWindow() const { return m_attached; }

    virtual void SetMessage(const QString& text, int imageIndex = -1, bool show = true);
    virtual QString GetText() const { return m_text; }
    virtual void ShowBar(bool show);
    virtual bool IsBarVisible() const { return m_visible; }
    // No margins around the bar's content.
    virtual void GetMargins(QRect& rect) const { rect = QRect(); }

    void SetImageList(const QList<QPixmap>& images) { m_images = images; fitAttached(); }
    void SetCloseButton(bool on) { m_closeButton = on; fitAttached(); }
    void SetMultiLine(bool on) { m_multiLine = on; fitAttached(); }
    void SetResizeAttachedWindow(bool on) { m_resizeAttached = on; }
    void SetHoverHighlight(bool on) { m_hoverHighlight = on; }
    void SetClickCallback(ClickCallback callback) { m_callback = std::move(callback); }
    // Colours as 0x00BBGGRR, kSystemColor for the system's.
    void SetColors(std::uint32_t background, std::uint32_t text, std::uint32_t highlightBackground = kSystemColor,
                   std::uint32_t highlightText = kSystemColor);

    // Current height in pixels; 0 while hidden or without text.
    int Height() const { return m_height; }
    bool IsTextTruncated() const { return m_textTruncated; }
    bool IsHighlighted() const { return m_highlighted; }
    // The strip that draws the bar (null until attached), and where the close glyph lies in it.
    QWidget* barWidget() const;
    QRect closeRect() const { return m_closeRect; }

    // The bar attached to `widget`, or null.
    static CCtrlMessageBar* fromWidget(const QWidget* widget);
    // The height of the bar attached to `widget` (0 when it has none).
    static int QueryHeight(const QWidget* widget);

    // The "Hide" menu as it opens on a click (owned by the caller).
    QMenu* CreateMenu(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MessageBarStrip;

    int measureHeight() const;
    void relayout();
    void fitAttached();
    void applyMargins();
    void detach();
    void press(int button, const QPoint& pos, const QPoint& globalPos);
    void setHighlighted(bool on);
    void hover(const QPoint& pos);
    QFont textFont() const;
    QFont glyphFont() const;
    QRect textRect() const;

    bool m_visible = false;
    QString m_text;
    int m_height = 0;
    int m_grownBy = 0; // how much the attached widget was enlarged for the bar
    QList<QPixmap> m_images;
    int m_imageIndex = -1;
    bool m_closeButton = true;
    bool m_multiLine = false;
    bool m_resizeAttached = false;
    ClickCallback m_callback;
    bool m_textTruncated = false;
    bool m_hoverHighlight = false;
    bool m_highlighted = false;
    std::uint32_t m_bk = kSystemColor;
    std::uint32_t m_textColor = kSystemColor;
    std::uint32_t m_hlBk = kSystemColor;
    std::uint32_t m_hlText = kSystemColor;
    QRect m_closeRect;
    QMargins m_originalMargins;
    QPointer<QWidget> m_attached;
    QPointer<MessageBarStrip> m_strip;
};
