/*
 * Holds one value and one read-pending flag per register, both indexed like spec.regs. Every
 * change goes through SetValue, which cuts the value to the register's Mask(), so bits outside it
 * stay zero. Editors write bit fields through ApplyCode. Read, write and sequence words are built
 * from the table's prefixes and command bytes. A reply first picks and clears registers through
 * TakeRegistersToPaint, then lands through PaintFromReply.
 */
#include "RegisterModel.h"

namespace templatea {

RegisterModel::RegisterModel(const ViewSpec& spec)
    : m_spec(spec), m_values(spec.regs.size(), 0u), m_pending(spec.regs.size(), false)
{
}

std::uint32_t RegisterModel::Value(int reg) const { return m_values.at(reg); }

void RegisterModel::SetValue(int reg, std::uint32_t value)
{
    // at() throws std::out_of_range for a bad reg; the mask turns EnableAll's all-ones into just
    // the bits the register has.
    m_values.at(reg) = value & m_spec.regs.at(reg).Mask();
}

bool RegisterModel::Bit(int reg, int bit) const { return (Value(reg) >> bit) & 1u; }

void RegisterModel::SetBit(int reg, int bit, bool on)
{
    // Bits outside 0..width-1 are ignored, which also keeps 1u << bit from shifting by 32 or more.
    if (bit < 0 || bit >= m_spec.regs.at(reg).Width())
        return;
    const std::uint32_t mask = 1u << bit;
    SetValue(reg, on ? (Value(reg) | mask) : (Value(reg) & ~mask));
}

void RegisterModel::ClearAll(int reg) { SetValue(reg, 0); }
void RegisterModel::EnableAll(int reg) { SetValue(reg, 0xFFFFFFFFu); }

void RegisterModel::ApplyInitial(bool testMode)
{
    for (int r = 0; r < RegisterCount(); ++r)
        SetValue(r, m_spec.regs[r].initial);
    for (int e = 0; e < int(m_spec.editors.size()); ++e) {
        const auto choices = VisibleChoices(e, testMode);
        // The initial position indexes the visible list, so test mode can pick a different choice;
        // an out-of-range position leaves the field as the register's initial value set it.
        const int pos = m_spec.editors[e].initial;
        if (pos >= 0 && pos < int(choices.size()))
            ApplyCode(e, choices[pos].code);
    }
}

Words RegisterModel::ReadWords(int reg) const
{
    const RegisterSpec& r = m_spec.regs.at(reg);
    Words words = r.readPrefix;
    // The read byte fills bits 24-31 with zero data bits; readByte 0x85 gives 0x85000000.
    words.push_back(std::uint32_t(r.readByte) << 24);
    return words;
}

Words RegisterModel::WriteWords(int reg) const
{
    const RegisterSpec& r = m_spec.regs.at(reg);
    Words words = r.writePrefix;
    // The value is cut to 24 bits because the top byte carries the command: writeByte 0x05 and
    // value 0x1234567 give 0x05234567.
    words.push_back((std::uint32_t(r.writeByte) << 24) | (Value(reg) & 0x00FFFFFFu));
    return words;
}

std::uint32_t RegisterModel::SeqValue(const SeqWord& seq) const
{
    std::uint32_t word = seq.base;
    // An out-of-range fromReg contributes nothing, leaving just base.
    if (seq.fromReg >= 0 && seq.fromReg < RegisterCount())
        word |= Value(seq.fromReg) & seq.mask;
    return word;
}

std::uint32_t RegisterModel::SeqValue(int reg) const
{
    const RegisterSpec& r = m_spec.regs.at(reg);
    if (r.seq)
        return SeqValue(*r.seq);
    // Without a seq spec the entry carries the register's write word.
    return WriteWords(reg).back();
}

QString RegisterModel::SeqEntry(int reg) const
{
    return m_spec.regs.at(reg).seqName + QLatin1Char(',') + HexText(SeqValue(reg));
}

QString RegisterModel::CommandSeqEntry(int command) const
{
    const CommandSpec& c = m_spec.commands.at(command);
    return c.seqName + QLatin1Char(',') + HexText(SeqValue(c.seq));
}

std::vector<Choice> RegisterModel::VisibleChoices(int editor, bool testMode) const
{
    std::vector<Choice> out;
    for (const Choice& c : m_spec.editors.at(editor).choices)
        if (testMode || !c.testModeOnly)
            out.push_back(c);
    return out;
}

void RegisterModel::ApplyCode(int editor, std::uint32_t code)
{
    const EditorSpec& e = m_spec.editors.at(editor);
    // Width 32 is handled apart because 1u << 32 is undefined; width 3 at lsb 4 gives mask 0x70,
    // and code 5 then sets bits 4-6 to 0x50.
    const std::uint32_t fieldMask = ((e.width >= 32) ? 0xFFFFFFFFu : ((1u << e.width) - 1u)) << e.lsb;
    SetValue(e.reg, (Value(e.reg) & ~fieldMask) | ((code << e.lsb) & fieldMask));
}

void RegisterModel::ApplyBulk(std::uint32_t code)
{
    for (int e = 0; e < int(m_spec.editors.size()); ++e)
        if (m_spec.editors[e].level)
            ApplyCode(e, code);
}

void RegisterModel::SetPending(int reg, bool pending) { m_pending.at(reg) = pending; }
bool RegisterModel::Pending(int reg) const { return m_pending.at(reg); }

bool RegisterModel::AnyPending() const
{
    for (bool p : m_pending)
        if (p)
            return true;
    return false;
}

std::vector<int> RegisterModel::TakeRegistersToPaint()
{
    std::vector<int> order = m_spec.paintOrder;
    if (order.empty())
        for (int r = 0; r < RegisterCount(); ++r)
            order.push_back(r);
    std::vector<int> out;
    for (int r : order) {
        // Under FirstPending only the first pending register in paint order is taken, and the rest
        // stay pending for later replies.
        if (!m_pending.at(r))
            continue;
        m_pending[r] = false;
        out.push_back(r);
        if (m_spec.paintPolicy == PaintPolicy::FirstPending)
            break;
    }
    return out;
}

void RegisterModel::PaintFromReply(int reg, const BitVector& reply)
{
    const int width = m_spec.regs.at(reg).Width();
    std::uint32_t value = 0;
    for (int k = 0; k < width && k < int(reply.size()); ++k)
        if (reply[k])
            value |= 1u << k;
    // Bits the reply does not reach keep their value.
    const std::uint32_t reached = (std::min<int>(width, int(reply.size())) >= 32)
                                      ? 0xFFFFFFFFu
                                      : ((1u << std::min<int>(width, int(reply.size()))) - 1u);
    // Width 16 with an 8-element reply gives reached 0xFF: bits 0-7 take the reply, while bits
    // 8-15 keep their old values.
    SetValue(reg, (Value(reg) & ~reached) | value);
}

} // namespace templatea
