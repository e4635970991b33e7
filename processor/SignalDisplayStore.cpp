/*
 * Keeps windows and new-data flags in two lists under one spin lock. Points go in through
 * storePoints, which only tries the lock; the other entry points wait for it, and find hands out a
 * copy, so no reader touches a window outside the lock. The private helpers insertWindow,
 * findByCaption, select, findFlag and addFlag take no lock themselves and rely on their caller
 * holding it. A window refers to its flag by index, which stays valid because flags are only ever
 * appended.
 */
#include "SignalDisplayStore.h"

#include <cstring>

juce::String SignalDisplayStore::variableNameOfCaption (const juce::String& caption)
{
    // "signal a1, fft" gives "a1"; a caption without "signal " is searched from its start, so "k1:
    // x" gives "k1".
    const auto text = caption.contains ("signal ") ? caption.fromFirstOccurrenceOf ("signal ", false, false) : caption;
    const auto comma = text.indexOfChar (',');

    if (comma >= 0)
        return text.substring (0, comma);

    const auto colon = text.indexOfChar (':');
    return colon > 0 ? text.substring (0, colon) : juce::String();
}

// Touches no shared state, so addWindow can build the entry, with its allocations, before it takes
// the lock.
std::unique_ptr<SignalDisplayStore::Window> SignalDisplayStore::makeWindow (const SignalDisplayData& window)
{
    auto entry = std::make_unique<Window>();
    entry->description.yScale = window.yScale;
    entry->description.windowId = window.windowId;
    entry->description.minimum = window.minimum;
    entry->description.maximum = window.maximum;
    entry->description.numberOfPoints = window.numberOfPoints;
    entry->description.caption = window.caption;
    entry->description.variableName = variableNameOfCaption (window.caption);
    // Sized here, so that storing the window's points never allocates.
    entry->points.reserve ((size_t) juce::jmax (0, window.numberOfPoints));
    return entry;
}

// Call with the lock held. Captions are compared whole here, unlike the partial match of
// findByCaption.
bool SignalDisplayStore::insertWindow (std::unique_ptr<Window> entry)
{
    for (const auto& existing : windows)
        if (existing->description.caption == entry->description.caption)
            return false;

    entry->flagIndex = findFlag (entry->description.variableName);

    // Windows naming the same variable share one flag, and a display may have added it earlier by
    // polling. Adding another window clears it, even if points of the other window were still
    // unread.
    if (entry->flagIndex < 0)
        entry->flagIndex = addFlag (entry->description.variableName);
    else
        flags[(size_t) entry->flagIndex].hasNewData = false;

    windows.push_back (std::move (entry));
    return true;
}

bool SignalDisplayStore::addWindow (const SignalDisplayData& window)
{
    if (window.caption.isEmpty() || window.caption.contains ("ftable"))
        return false;

    auto entry = makeWindow (window);
    const juce::SpinLock::ScopedLockType sl (lock);
    return insertWindow (std::move (entry));
}

SignalDisplayStore::Window* SignalDisplayStore::findByCaption (juce::StringRef caption) noexcept
{
    // Creation order decides between several matches: with "a12" kept before "a1", points sent for
    // "a1" land in "a12".
    for (auto& window : windows)
        if (window->description.caption.isNotEmpty() && window->description.caption.contains (caption))
            return window.get();

    return nullptr;
}

void SignalDisplayStore::storePoints (const char* caption, const double* points, int numPoints,
                                      float yScale, int windowId, int minimum, int maximum) noexcept
{
    if (caption == nullptr || *caption == 0 || points == nullptr || numPoints < 0)
        return;

    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (! sl.isLocked())
        return;

    const juce::StringRef captionText (caption);
    auto* window = findByCaption (captionText);

    // The function is noexcept, so an allocation failure that escaped would end the program.
    // Caught here, it costs this frame; a window that already existed keeps its former points and
    // flag.
    try
    {
        if (window == nullptr)
        {
            if (std::strstr (caption, "ftable") != nullptr)
                return;

            SignalDisplayData description;
            description.caption = juce::String::fromUTF8 (caption);
            description.yScale = yScale;
            description.windowId = windowId;
            description.minimum = minimum;
            description.maximum = maximum;
            description.numberOfPoints = numPoints;

            if (! insertWindow (makeWindow (description)))
                return;

            // insertWindow appends, so the window just kept is the last one.
            window = windows.back().get();
        }

        // Only a window that grew after it was made costs an allocation here.
        window->points.resize ((size_t) numPoints);
    }
    catch (...)
    {
        return;
    }

    // Still under the lock, so find copies either the former frame or this one, not a mixture.
    for (int i = 0; i < numPoints; ++i)
        window->points[(size_t) i] = (float) points[i];

    // Set after the points are in place. Captions without a variable all share the flag of the
    // empty name, which is therefore never raised.
    if (window->description.variableName.isNotEmpty())
        flags[(size_t) window->flagIndex].hasNewData = true;
}

const SignalDisplayStore::Window* SignalDisplayStore::select (const juce::String& variableName,
                                                              const juce::String& displayType) const noexcept
{
    for (const auto& window : windows)
    {
        const auto& caption = window->description.caption;

        if (caption.isEmpty() || ! (variableName.isEmpty() || caption.contains (variableName)))
            continue;

        const auto isSpectrum = caption.contains ("fft");

        // "lissajous" passes the second test for captions without "fft" and the third for those
        // with it, so it takes either; an unknown type such as "other" can pass only the third.
        if (displayType.isEmpty() || ((displayType == "waveform" || displayType == "lissajous") && ! isSpectrum) || (displayType != "waveform" && isSpectrum))
            return window.get();
    }

    return nullptr;
}

SignalDisplayData SignalDisplayStore::find (const juce::String& variableName, const juce::String& displayType) const
{
    SignalDisplayData result;
    const juce::SpinLock::ScopedLockType sl (lock);

    if (const auto* window = select (variableName, displayType))
    {
        // Copied field by field because the points live in the window's own vector, not in
        // description.samples. The sample count is that of the last stored frame, while
        // numberOfPoints stays as it was when the window was made.
        result.yScale = window->description.yScale;
        result.windowId = window->description.windowId;
        result.minimum = window->description.minimum;
        result.maximum = window->description.maximum;
        result.numberOfPoints = window->description.numberOfPoints;
        result.caption = window->description.caption;
        result.variableName = window->description.variableName;
        result.samples.addArray (window->points.data(), (int) window->points.size());
    }

    return result;
}

bool SignalDisplayStore::consumeUpdateFlag (const juce::String& variableName)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    const auto index = findFlag (variableName);

    if (index < 0)
    {
        // Registering the name lets a window made later find this flag in insertWindow and reuse
        // it.
        addFlag (variableName);
        return false;
    }

    // Reading and clearing happen under one lock, so a frame stored in between cannot lose its
    // mark.
    return std::exchange (flags[(size_t) index].hasNewData, false);
}

int SignalDisplayStore::size() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return (int) windows.size();
}

int SignalDisplayStore::findFlag (const juce::String& name) const noexcept
{
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i].name == name)
            return (int) i;

    return -1;
}

int SignalDisplayStore::addFlag (const juce::String& name)
{
    flags.push_back ({ name, false });
    return (int) flags.size() - 1;
}
