#pragma once

#include "BrenlowRegisterTables.h"
#include "CFormView.h"
#include "AwaitedReplies.h"
#include "PluginInterface.h"

#include <array>
#include <vector>

class CColorStatic;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// Base of every built-in Brenlow/Caddox view. It shows the rows of its register table (eight
// bit cells, Read, Write), switches the program to 16-bit words when shown, sends each word as
// command byte + eight data bits, and paints a reply into the row whose Read is pending.
class CBrenlowBaseView : public CFormView
{
    Q_OBJECT
public:
    // A bare base view has no rows; the program never shows one.
    Q_INVOKABLE explicit CBrenlowBaseView(QWidget* parent = nullptr);
    ~CBrenlowBaseView() override;

    // Sends one 16-bit word (bits above 15 dropped). On failure the user is told and the host's
    // failure flag set. Returns 0, as every caller ignores it.
    static int SendWord16(unsigned word) { return SendFrame16(word), 0; }
    // The same, true when the word went out.
    static bool SendFrame16(unsigned word);

    // Paints the reply to the pending Read into the row whose code is pending; a code without a
    // row paints nothing.
    virtual void PaintReply();

    // The rows as built from the table.
    const BrenlowViewTable* Table() const { return m_table; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    CColorStatic* Cell(int row, int bit) const;
    QPushButton* ReadButton(int row) const;
    QPushButton* WriteButton(int row) const; // nullptr for a row without Write
    // The row's data byte: bit i set when cell i is set.
    std::uint8_t RowData(int row) const;

    // The Read and Write handlers of a row.
    void ReadRow(int row);
    void WriteRow(int row);

    bool ReplyPending() const { return replyPending; }
    int PendingGroup() const { return pendingGroup; }
    const BitVector& ReplyBits() const { return m_replyBits; }
    bool Initialised() const { return initialised; }

protected:
    CBrenlowBaseView(const BrenlowViewTable& table, QWidget* parent);

    void OnInitialUpdate() override;
    void OnShowWindow(bool show) override;
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override;

    // The frame holding `row`, for views that add controls beside their rows.
    QGroupBox* RowFrame(int row) const;
    // The layout of the whole form, for views that add controls below the rows.
    QVBoxLayout* FormLayout() const { return m_formLayout; }

    BitVector m_replyBits;
    // The Reads sent, each with its row code: only the reply to the latest Read is painted,
    // never one to an earlier Read or to another word that reaches this view.
    replies::AwaitedReplies<int> m_awaited;
    bool replyPending = false;
    int pendingGroup = -1;
    bool initialised = false;

private:
    struct RowWidgets
    {
        std::array<CColorStatic*, 8> cells{};
        QPushButton* read = nullptr;
        QPushButton* write = nullptr;
        QGroupBox* frame = nullptr;
    };

    void BuildForm();

    const BrenlowViewTable* m_table = nullptr;
    std::vector<RowWidgets> m_rows;
    QVBoxLayout* m_formLayout = nullptr;
};
