#pragma once

#include "GenericWord.h"

#include <mutex>

// The word as the view shows it, kept current by the view so that the continuous-send worker
// can build words without reading any widget.
class GenericWordSnapshot
{
public:
    struct Word
    {
        bool binary = true;
        GenericWord::Bits bits{};
        std::uint64_t value = 0;
    };

    void set(const Word& word);
    Word get() const;
    // The vector of `length` elements for this word.
    BitVector compose(int length) const;

private:
    mutable std::mutex m_mutex;
    Word m_word;
};
