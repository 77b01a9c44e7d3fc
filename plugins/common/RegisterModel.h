#pragma once

#include "ViewSpec.h"

#include "PluginInterface.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace templatea {

// The behaviour of a table-driven view without widgets: the bits each register's cells hold,
// the words its buttons send, its "> Seq" entries and its read-pending flags.
class RegisterModel
{
public:
    explicit RegisterModel(const ViewSpec& spec);

    const ViewSpec& Spec() const { return m_spec; }
    int RegisterCount() const { return int(m_values.size()); }

    std::uint32_t Value(int reg) const;
    void SetValue(int reg, std::uint32_t value);
    bool Bit(int reg, int bit) const;
    void SetBit(int reg, int bit, bool on);
    void ClearAll(int reg);
    void EnableAll(int reg);

    // Set-up: the table's initial cells, then every editor's initial choice.
    void ApplyInitial(bool testMode);

    Words ReadWords(int reg) const;  // prefix words, then the read word (last)
    Words WriteWords(int reg) const; // prefix words, then the write word (last)
    std::uint32_t SeqValue(int reg) const;
    QString SeqEntry(int reg) const; // "name,HEX"
    std::uint32_t SeqValue(const SeqWord& seq) const;
    QString CommandSeqEntry(int command) const;

    // The choices an editor lists: test-mode-only ones only in test mode.
    std::vector<Choice> VisibleChoices(int editor, bool testMode) const;
    void ApplyCode(int editor, std::uint32_t code);
    void ApplyBulk(std::uint32_t code);

    void SetPending(int reg, bool pending);
    bool Pending(int reg) const;
    bool AnyPending() const;
    // The registers a reply paints under the view's policy; their flags are cleared.
    std::vector<int> TakeRegistersToPaint();
    // Sets the register's bits 0..width-1 from elements 0..width-1 of the reply.
    void PaintFromReply(int reg, const BitVector& reply);

    static QString HexText(std::uint32_t word) { return QString::number(word, 16).toUpper(); }

private:
    ViewSpec m_spec;
    std::vector<std::uint32_t> m_values;
    std::vector<bool> m_pending;
};

} // namespace templatea
