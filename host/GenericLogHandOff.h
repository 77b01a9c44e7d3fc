#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Lines a worker logs, on their way to the interface thread's session log. The worker adds a
// line without waiting and without an event of its own: add() says when the hand-off was empty,
// and only then does the caller need to ask the interface thread to take the lines. They are
// kept packed in one buffer that keeps its room, so a run logging every line allocates nothing
// per line once it is under way.
class GenericLogHandOff
{
public:
    // True when no line was waiting before this one.
    bool add(const QString& line);
    bool add(const char* text, int length);
    // Hands every waiting line, in order, to `take` (text and length in bytes of UTF-8), and
    // empties the hand-off.
    void takeAll(const std::function<void(const char* text, int length)>& take);
    void clear();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<char> m_waiting; // each line as its length (an int) and its text
    std::vector<char> m_taking;  // the lines being handed over, outside the lock
};
