/*
 * Holds the view's word under a mutex. compose builds from one copied Word, so its mode, bits and
 * value come from the same set.
 */
#include "GenericWordSnapshot.h"

void GenericWordSnapshot::set(const Word& word)
{
    std::lock_guard lock(m_mutex);
    m_word = word;
}

GenericWordSnapshot::Word GenericWordSnapshot::get() const
{
    std::lock_guard lock(m_mutex);
    return m_word;
}

BitVector GenericWordSnapshot::compose(int length) const
{
    const Word word = get();
    return GenericWord::composeVector(word.binary, word.bits, word.value, length);
}
