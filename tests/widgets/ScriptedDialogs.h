#pragma once

#include "editor/DialogService.h"

#include <deque>
#include <functional>
#include <vector>

/** Dialogs answered by the test: each call is recorded, then answered from the queue of its kind
    (a call without a queued answer is cancelled). whileOpen runs inside every dialog, where a
    person's modal loop would let other work (a reload, say) happen.
*/
class ScriptedDialogs : public DialogService
{
public:
    struct Request
    {
        juce::String kind, title, message, initialText, patterns;
        juce::File startFolder;
        int flags = 0;
    };

    juce::Array<juce::File> chooseFiles (const juce::String& title, const juce::File& startFolder,
                                         const juce::String& patterns, int flags) override
    {
        record ({ "chooseFiles", title, {}, {}, patterns, startFolder, flags });
        return take (fileAnswers, juce::Array<juce::File>());
    }

    std::optional<juce::String> askForText (const juce::String& title, const juce::String& message,
                                            const juce::String& initialText) override
    {
        record ({ "askForText", title, message, initialText });
        return take (textAnswers, std::optional<juce::String>());
    }

    void showMessage (const juce::String& title, const juce::String& message) override
    {
        record ({ "showMessage", title, message });
    }

    bool askYesNo (const juce::String& title, const juce::String& message) override
    {
        record ({ "askYesNo", title, message });
        return take (yesNoAnswers, false);
    }

    /** The kinds and messages asked so far, as "kind: message" lines. */
    juce::StringArray describe() const
    {
        juce::StringArray lines;

        for (const auto& request : requests)
            lines.add (request.kind + ": " + request.message);

        return lines;
    }

    std::vector<Request> requests;
    std::deque<juce::Array<juce::File>> fileAnswers;
    std::deque<std::optional<juce::String>> textAnswers;
    std::deque<bool> yesNoAnswers;
    std::function<void()> whileOpen;

private:
    void record (Request request)
    {
        requests.push_back (std::move (request));

        if (whileOpen)
            whileOpen();
    }

    template <typename Answer>
    static Answer take (std::deque<Answer>& queue, Answer cancelled)
    {
        if (queue.empty())
            return cancelled;

        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
