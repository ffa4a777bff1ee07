#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

// How many dialog scripts are running, one inside the other.
inline int scriptDepth = 0;

// The scripted answers of one kind. They keep their addresses until Finish.
template <class Answer>
class AnswerQueue {
public:
    explicit AnswerQueue(const char* kind) : kind(kind) {}

    Answer& Add(Answer answer) {
        const std::lock_guard guard(lock);
        return entries.emplace_back(Entry{std::move(answer), scriptDepth, false}).answer;
    }

    // The first unused answer of the innermost script that has one; null when there is none, or it doesn't fit.
    template <class Fits>
    Answer* TakeIf(Fits fits) {
        const std::lock_guard guard(lock);
        Entry* next = nullptr;
        for (Entry& entry : entries) {
            if (!entry.used && (!next || entry.depth > next->depth))
                next = &entry;
        }
        if (!next || !fits(next->answer))
            return nullptr;
        next->used = true;
        return &next->answer;
    }

    // Fails the test when there is no answer.
    Answer* Take(const std::string& whatAppeared) {
        Answer* answer = TakeIf([](const Answer&) { return true; });
        if (!answer)
            ADD_FAILURE() << "Unexpected " << kind << ": " << whatAppeared;
        return answer;
    }

    int Waiting() const { return static_cast<int>(std::ranges::count(entries, false, &Entry::used)); }

    void Finish() {
        if (const int waiting = Waiting())
            ADD_FAILURE() << "Expected a " << kind << " that never came (" << waiting << " left)";
        entries.clear();
    }

private:
    struct Entry {
        Answer answer;
        int depth;
        bool used;
    };

    const char* kind;
    std::deque<Entry> entries;
    std::mutex lock;
};
