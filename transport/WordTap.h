#pragma once

#include <cstddef>
#include <cstdint>

// Told of every word that gets a word-sent notice, on the thread that writes it, in the order
// the words are written, with the writer's lock held: a log that must keep the order of the
// wire takes its lines here rather than from the notices, which the window may handle late.
// Its calls must only note the word.
class WordTap
{
public:
    // Whether the words are wanted now: asked for every word before anything else is done for
    // it, so it must cost next to nothing (an atomic flag, no lock).
    virtual bool WantsWords() const = 0;
    // The word goes out now, `number` its place on the wire; its reply may come before its write
    // has ended.
    virtual void WordSent(std::uint64_t number, const std::uint8_t* bits, std::size_t count) = 0;
    // Its write has ended: `written` false when it failed, and no reply will come for it.
    virtual void WordWritten(std::uint64_t number, bool written) = 0;

protected:
    ~WordTap() = default;
};
