#include "CTemplateABaseView.h"

#include "AppPaths.h"
#include "BitCellRowLayout.h"
#include "CColorStatic.h"
#include "CWrapBitCell.h"
#include "CWrapGroupBox.h"
#include "ReplyPump.h"
#include "SequencePanel.h"
#include "TemplateAModule.h"
#include "WordBits.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <set>

using namespace templatea;

namespace {
constexpr int kCellsPerLine = 12;
constexpr int kBulkPerLine = 4;     // eight "Set all to ..." buttons do not fit one line of a narrow view
constexpr int kFieldBoxesPerLine = 2; // radio groups and lists of their own
constexpr int kCommandBoxesPerLine = 3;

// Adds boxes to a grid `perLine` wide, in reading order.
void addToFlow(QGridLayout* grid, QWidget* w, int perLine)
{
    const int n = grid->count();
    grid->addWidget(w, n / perLine, n % perLine);
}

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

CTemplateABaseView::CTemplateABaseView(const ViewSpec& spec, QWidget* parent)
    : CFormView(parent),
      m_hHostWnd(Module().HostWindow()),
      m_replyBits(32, 0),
      m_model(spec)
{
    m_awaited.SetReceiver(
        [this](bool paints, const std::uint8_t* bits, std::size_t count) { TakeReply(paints, bits, count); });
    m_awaited.SetLostReceiver([this](bool paints) { LoseReply(paints); });
    BuildWidgets();
    if (spec.sequence)
        BuildSequencePanel();
}

CTemplateABaseView::~CTemplateABaseView()
{
    // The runner calls into this view; it must be gone before the view is.
    if (m_sequence)
        m_sequence->Shutdown();
}

void CTemplateABaseView::BuildSequencePanel()
{
    templatea::SequencePanel::Sender sender;
    sender.sendWord = [this](std::uint32_t word) {
        replyPending = true;
        const bool ok = SendReadWord(word);
        if (!ok)
            replyPending = false;
        return ok;
    };
    sender.sendCode = [this](std::uint8_t code) { SendCode(code); };
    m_sequence = new templatea::SequencePanel(&Module().SequenceSteps(), std::move(sender), this);
    m_content->insertWidget(0, m_sequence, 1);
}

void CTemplateABaseView::BuildWidgets()
{
    auto* page = new QWidget;
    SetScrollingPage(page);
    m_content = new QVBoxLayout(page);

    const ViewSpec& spec = m_model.Spec();
    // Button rows of the register boxes: a command whose group is a register's box sits there.
    std::map<QString, QHBoxLayout*> registerRows;
    std::vector<QVBoxLayout*> registerBoxes;
    struct CellGrid
    {
        QGridLayout* grid;
        int perLine;
        int lines;
    };
    std::vector<CellGrid> cellGrids;
    m_cells.resize(spec.regs.size());
    for (int r = 0; r < int(spec.regs.size()); ++r) {
        const RegisterSpec& reg = spec.regs[r];
        // A title with a note in brackets wraps in a narrow window rather than widen the form.
        auto* box = new CWrapGroupBox(reg.title, page);
        box->setObjectName(reg.key);
        auto* boxLayout = new QVBoxLayout(box);
        const int width = reg.Width();
        // Short registers stay on one line; longer ones wrap every twelve cells. Columns share
        // the width evenly, so a register of a few bits keeps cells of the usual size.
        const int perLine = width <= 16 ? std::max(width, 8) : kCellsPerLine;
        const int lines = std::max(1, (width + perLine - 1) / perLine);
        // A register without level lists under its lines breaks them in half where the window
        // is too narrow for them.
        const bool hasLevels = std::any_of(spec.editors.begin(), spec.editors.end(),
                                           [r](const EditorSpec& ed) { return ed.level && ed.reg == r; });
        QGridLayout* grid = nullptr;
        BitCellRowLayout* cellRow = nullptr;
        if (!hasLevels) {
            cellRow = new BitCellRowLayout(width, perLine);
            cellRow->SetKeepsEmptyColumns(true);
            boxLayout->addLayout(cellRow);
        } else {
            grid = new QGridLayout;
            boxLayout->addLayout(grid);
            for (int c = 0; c < perLine; ++c)
                grid->setColumnStretch(c, 1);
        }
        m_cells[r].assign(width, nullptr);
        std::vector<CWrapBitCell*> shown;
        for (int bit = 0; bit < width; ++bit) {
            if (reg.captions[bit].isNull())
                continue; // held and sent, never shown
            auto* cell = new CWrapBitCell(reg.captions[bit], box);
            cell->setObjectName(QStringLiteral("%1.cell.%2").arg(reg.key).arg(bit));
            // A word wider than its cell in a narrow window shrinks the row's font alike.
            cell->FitLongWords();
            // Bit 0 at the right of the bottom line. Odd grid rows stay free for the level
            // lists under each line (an empty row takes no room).
            if (cellRow)
                cellRow->SetCell(bit, cell);
            else
                grid->addWidget(cell, 2 * ((lines - 1) - bit / perLine), (perLine - 1) - bit % perLine);
            connect(cell, &CColorStatic::toggled, this, [this, r, bit](bool on) { m_model.SetBit(r, bit, on); });
            m_cells[r][bit] = cell;
            shown.push_back(cell);
        }
        // Every cell of the register asks for the width of its widest word, so the columns
        // share the room evenly instead of following their captions' lengths.
        CWrapBitCell::ShareWidth(shown);
        // The lines of a register are equally high, whichever of them holds a wrapped caption.
        CWrapBitCell::ShareHeight(shown);
        registerBoxes.push_back(boxLayout);
        cellGrids.push_back({grid, perLine, lines});
        auto* buttons = new QHBoxLayout;
        boxLayout->addLayout(buttons);
        if (reg.buttons & ReadButton) {
            auto* b = makeButton(QStringLiteral("Read"), reg.key + QStringLiteral(".Read"), box);
            connect(b, &QPushButton::clicked, this, [this, r] { ReadRegister(r); });
            buttons->addWidget(b);
        }
        if (reg.buttons & WriteButton) {
            auto* b = makeButton(QStringLiteral("Write"), reg.key + QStringLiteral(".Write"), box);
            connect(b, &QPushButton::clicked, this, [this, r] { WriteRegister(r); });
            buttons->addWidget(b);
        }
        if (reg.buttons & SeqButton) {
            auto* b = makeButton(QStringLiteral("> Seq"), reg.key + QStringLiteral(".Seq"), box);
            connect(b, &QPushButton::clicked, this, [this, r] { SeqRegister(r); });
            buttons->addWidget(b);
        }
        if (reg.buttons & ClearButton) {
            auto* b = makeButton(QStringLiteral("Clear Bits"), reg.key + QStringLiteral(".Clear"), box);
            connect(b, &QPushButton::clicked, this, [this, r] {
                m_model.ClearAll(r);
                SyncCells(r);
            });
            buttons->addWidget(b);
        }
        if (reg.buttons & EnableAllButton) {
            auto* b = makeButton(QStringLiteral("Enable All Bits"), reg.key + QStringLiteral(".EnableAll"), box);
            connect(b, &QPushButton::clicked, this, [this, r] {
                m_model.EnableAll(r);
                SyncCells(r);
            });
            buttons->addWidget(b);
        }
        buttons->addStretch();
        registerRows.emplace(reg.title, buttons);
        if (!reg.defaultText.isEmpty())
            boxLayout->addWidget(new QLabel(reg.defaultText, box));
        m_content->addWidget(box);
    }

    m_combos.assign(spec.editors.size(), nullptr);
    m_radioGroups.assign(spec.editors.size(), nullptr);
    m_listed.assign(spec.editors.size(), {});
    // Level lists sit in their register's box, each under its own input's cells; other
    // editors share lines.
    std::set<int> levelRegisters;
    QGridLayout* fieldGrid = nullptr;
    for (int e = 0; e < int(spec.editors.size()); ++e) {
        const EditorSpec& ed = spec.editors[e];
        auto* box = new QGroupBox(ed.title, page);
        box->setObjectName(ed.key);
        auto* boxLayout = new QVBoxLayout(box);
        if (ed.kind == EditorSpec::Kind::Combo) {
            auto* combo = new QComboBox(box);
            combo->setObjectName(ed.key + QStringLiteral(".list"));
            // Only a choice the user makes has an effect, never the view's own selection.
            connect(combo, &QComboBox::activated, this, [this, e](int pos) { OnEditorChosen(e, pos); });
            boxLayout->addWidget(combo);
            m_combos[e] = combo;
        } else {
            auto* group = new QButtonGroup(box);
            for (int c = 0; c < int(ed.choices.size()); ++c) {
                auto* radio = new QRadioButton(ed.choices[c].text, box);
                radio->setObjectName(QStringLiteral("%1.%2").arg(ed.key).arg(c));
                group->addButton(radio, c);
                boxLayout->addWidget(radio);
            }
            connect(group, &QButtonGroup::idClicked, this, [this, e](int id) { OnEditorChosen(e, id); });
            m_radioGroups[e] = group;
            m_listed[e] = ed.choices;
        }
        const CellGrid* under = (ed.level && ed.reg >= 0 && ed.reg < int(cellGrids.size())) ? &cellGrids[ed.reg] : nullptr;
        const int top = ed.lsb + ed.width - 1;
        if (under && ed.lsb / under->perLine == top / under->perLine && ed.width <= under->perLine) {
            boxLayout->setContentsMargins(4, 2, 4, 4);
            const int line = ed.lsb / under->perLine;
            under->grid->addWidget(box, 2 * ((under->lines - 1) - line) + 1, (under->perLine - 1) - top % under->perLine,
                                   1, ed.width);
            levelRegisters.insert(ed.reg);
        } else {
            if (!fieldGrid) {
                fieldGrid = new QGridLayout;
                m_content->addLayout(fieldGrid);
            }
            addToFlow(fieldGrid, box, kFieldBoxesPerLine);
        }
    }

    if (!spec.bulk.empty()) {
        auto* row = new QGridLayout;
        for (int i = 0; i < int(spec.bulk.size()); ++i) {
            const BulkSpec& bulk = spec.bulk[i];
            auto* b = makeButton(bulk.caption, QStringLiteral("bulk.%1").arg(i), page);
            connect(b, &QPushButton::clicked, this, [this, i] { ApplyBulk(m_model.Spec().bulk[i]); });
            addToFlow(row, b, kBulkPerLine);
        }
        // With lists in two registers the buttons stand between the two, as they act on both.
        if (levelRegisters.size() > 1)
            m_content->insertLayout(m_content->indexOf(registerBoxes[1]->parentWidget()), row);
        else
            m_content->addLayout(row);
    }

    std::map<QString, QHBoxLayout*> groups;
    QGridLayout* commandGrid = nullptr;
    for (int c = 0; c < int(spec.commands.size()); ++c) {
        const CommandSpec& cmd = spec.commands[c];
        QHBoxLayout* row = nullptr;
        int at = -1; // append
        if (auto found = registerRows.find(cmd.group); found != registerRows.end()) {
            row = found->second;
            at = row->count() - 1; // before the row's stretch
        } else {
            QHBoxLayout*& own = groups[cmd.group];
            if (!own) {
                auto* box = new QGroupBox(cmd.group, page);
                own = new QHBoxLayout(box);
                if (!commandGrid) {
                    commandGrid = new QGridLayout;
                    m_content->addLayout(commandGrid);
                }
                addToFlow(commandGrid, box, kCommandBoxesPerLine);
            }
            row = own;
        }
        auto place = [&](QPushButton* b) {
            row->insertWidget(at, b);
            if (at >= 0)
                ++at;
        };
        if (!cmd.words.empty()) {
            auto* b = makeButton(cmd.caption, cmd.key, page);
            connect(b, &QPushButton::clicked, this, [this, c] { RunCommand(c); });
            place(b);
        }
        if (!cmd.seqName.isEmpty()) {
            auto* b = makeButton(QStringLiteral("> Seq"), cmd.key + QStringLiteral(".Seq"), page);
            connect(b, &QPushButton::clicked, this, [this, c] { SeqCommand(c); });
            place(b);
        }
    }
    for (auto& [name, row] : groups)
        row->addStretch();
    m_content->addStretch();
}

CColorStatic* CTemplateABaseView::Cell(int reg, int bit) const
{
    if (reg < 0 || reg >= int(m_cells.size()) || bit < 0 || bit >= int(m_cells[reg].size()))
        return nullptr;
    return m_cells[reg][bit];
}

QComboBox* CTemplateABaseView::EditorCombo(int editor) const
{
    return (editor >= 0 && editor < int(m_combos.size())) ? m_combos[editor] : nullptr;
}

std::uint32_t CTemplateABaseView::ReplyWord() const { return WordBits::Word(m_replyBits); }

void CTemplateABaseView::OnInitialUpdate()
{
    if (m_initialised)
        return;
    const ViewSpec& spec = m_model.Spec();
    const bool testMode = !spec.testModeMarker.isEmpty() && AppPaths::markerExists(spec.testModeMarker);
    for (int e = 0; e < int(spec.editors.size()); ++e) {
        const int initial = spec.editors[e].initial;
        if (QComboBox* combo = m_combos[e]) {
            m_listed[e] = m_model.VisibleChoices(e, testMode);
            for (const Choice& c : m_listed[e])
                combo->addItem(c.text);
            combo->setCurrentIndex(initial);
        } else if (QAbstractButton* b = m_radioGroups[e]->button(initial)) {
            b->setChecked(true);
        }
    }
    m_model.ApplyInitial(testMode);
    for (int r = 0; r < m_model.RegisterCount(); ++r)
        SyncCells(r);
    if (m_sequence)
        m_sequence->RefreshList();
    m_initialised = true;
}

void CTemplateABaseView::OnShowWindow(bool show)
{
    if (!show) {
        // A running sequence still waits for its replies: they reach it from the view shown.
        if (m_sequence && m_sequence->Running())
            return;
        // Replies now go to the view shown instead: nothing owed to this one will come.
        m_awaited.Clear();
        for (int r = 0; r < m_model.RegisterCount(); ++r)
            m_model.SetPending(r, false);
        replyPending = false;
        return;
    }
    const bool wasInitialised = m_initialised;
    // The host normally runs the set-up before the first show; make sure it has happened.
    InitialUpdate();
    m_replyBits.resize(32, 0);
    if (m_hHostWnd)
        PostMessage(m_hHostWnd, WM_SET_WORD_FORMAT, 32, 0);
    // Steps recorded by other views since the last show appear.
    if (m_sequence && wasInitialised)
        m_sequence->RefreshList();
}

LRESULT CTemplateABaseView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const std::size_t count = wParam & 0xFF;
    // A count of 0 (status packet, firmware record) carries no reply and ends no read.
    if (count == 0 || lParam == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
    std::copy_n(bytes, std::min(count, m_replyBits.size()), m_replyBits.begin());
    // Only the reply to a read of this view is painted here; the reply to another view's word
    // is that view's business.
    const auto reply = m_awaited.Receive();
    if (reply.owner == replies::AwaitedReplies<bool>::Owner::Mine && reply.tag.value_or(false) &&
        replyPending.exchange(false))
        PaintReply();
    return 0;
}

void CTemplateABaseView::TakeReply(bool paints, const std::uint8_t* bits, std::size_t count)
{
    std::copy_n(bits, std::min(count, m_replyBits.size()), m_replyBits.begin());
    if (paints && replyPending.exchange(false))
        PaintReply();
}

void CTemplateABaseView::LoseReply(bool paints)
{
    if (!paints)
        return;
    if (m_sequence)
        m_sequence->OnLost();
    // The read whose reply was lost is over; no later reply paints it. While another read is
    // owed, its own reply paints what is pending.
    if (m_awaited.Any([](bool p) { return p; }))
        return;
    for (int r = 0; r < m_model.RegisterCount(); ++r)
        m_model.SetPending(r, false);
    replyPending = false;
}

void CTemplateABaseView::PaintReply()
{
    if (m_sequence) {
        m_sequence->OnReply(ReplyWord());
        return;
    }
    for (int r : m_model.TakeRegistersToPaint()) {
        m_model.PaintFromReply(r, m_replyBits);
        SyncCells(r);
    }
}

bool CTemplateABaseView::SendWord(std::uint32_t word) { return Send(word, false); }

bool CTemplateABaseView::SendReadWord(std::uint32_t word) { return Send(word, true); }

bool CTemplateABaseView::Send(std::uint32_t word, bool paints)
{
    const BitVector bits = WordBits::Of(word, 32);
    // Awaited before the send: the reply may be handled before the send returns. Nothing answers
    // a word that was not sent.
    const bool ok = m_awaited.Send(paints, [&] {
        SendWordFunction send = Module().SendFunction();
        return send && send(&bits, 32);
    }) != 0;
    // The read-pending protocol expects a reply already queued to be handled inside the send.
    ReplyPump::Pump();
    return ok;
}

bool CTemplateABaseView::SendCode(WordCode code)
{
    BitVector bits(32, 0);
    if (SendWordFunction send = Module().SendFunction())
        send(&bits, code);
    ReplyPump::Pump();
    return false;
}

void CTemplateABaseView::ReadRegister(int reg)
{
    const Words words = m_model.ReadWords(reg);
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        SendWord(words[i]);
    m_model.SetPending(reg, true);
    replyPending = true;
    if (!SendReadWord(words.back())) {
        // Nothing will answer a word that was not sent.
        m_model.SetPending(reg, false);
        replyPending = m_model.AnyPending();
    }
}

void CTemplateABaseView::WriteRegister(int reg)
{
    for (std::uint32_t w : m_model.WriteWords(reg))
        SendWord(w);
}

void CTemplateABaseView::SeqRegister(int reg) { AppendStep(m_model.SeqEntry(reg)); }

void CTemplateABaseView::RunCommand(int command)
{
    for (std::uint32_t w : m_model.Spec().commands.at(command).words)
        SendWord(w);
}

void CTemplateABaseView::SeqCommand(int command) { AppendStep(m_model.CommandSeqEntry(command)); }

void CTemplateABaseView::AppendStep(const QString& entry) { Module().SequenceSteps().append(entry); }

void CTemplateABaseView::SyncCells(int reg)
{
    for (int bit = 0; bit < int(m_cells[reg].size()); ++bit)
        if (CColorStatic* cell = m_cells[reg][bit])
            cell->SetState(m_model.Bit(reg, bit));
}

void CTemplateABaseView::ApplyBulk(const BulkSpec& bulk)
{
    m_model.ApplyBulk(bulk.code);
    for (int r = 0; r < m_model.RegisterCount(); ++r)
        SyncCells(r);
    if (!bulk.moveLists)
        return;
    // Selecting the level is no user choice: the lists' handlers listen to choices only.
    for (int e = 0; e < int(m_combos.size()); ++e) {
        if (!m_combos[e] || !m_model.Spec().editors[e].level)
            continue;
        const auto& listed = m_listed[e];
        for (int p = 0; p < int(listed.size()); ++p)
            if (listed[p].code == bulk.code)
                m_combos[e]->setCurrentIndex(p);
    }
}

void CTemplateABaseView::OnEditorChosen(int editor, int position)
{
    const auto& listed = m_listed.at(editor);
    if (position < 0 || position >= int(listed.size()))
        return;
    m_model.ApplyCode(editor, listed[position].code);
    SyncCells(m_model.Spec().editors[editor].reg);
}
