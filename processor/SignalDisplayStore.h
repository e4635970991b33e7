#pragma once

#include "SignalDisplayData.h"

#include <vector>

/** The engine's graph windows, collected for the signal displays, with their lock inside.

    The engine's graph callbacks add windows and store their points on whichever thread performs
    the engine; the displays look windows up and take new-data flags on the message thread. Storing
    points never allocates once a window's buffer has its size and never waits: when a reader holds
    the lock at that moment, that one frame of points is dropped.
*/
class SignalDisplayStore
{
public:
    SignalDisplayStore() = default;

    /** The signal variable a caption names: the text after "signal " up to the first "," (or the
        first ":" when there is no ","); empty when that mark is missing or comes first.
    */
    static juce::String variableNameOfCaption (const juce::String& caption);

    /** Keeps a new window unless a window of the same caption is kept already or the caption
        contains "ftable"; the window's flag starts false. True when the window was kept.
    */
    bool addWindow (const SignalDisplayData& window);

    /** Stores the newest points of the first window whose caption contains the caption, and sets
        its flag when it names a variable. The engine names a window only after making it, so a
        caption that no window holds yet is kept here as a new window (described by the other
        arguments), unless it contains "ftable". Only that first draw of a window allocates.
    */
    void storePoints (const char* caption, const double* points, int numPoints,
                      float yScale = 0.0f, int windowId = 0, int minimum = 0, int maximum = 0) noexcept;

    /** A copy of the first window, in creation order, that the name and display type select:
        "waveform" takes captions without "fft", "lissajous" any, an empty type any, every other
        type only captions with "fft"; the name matches captions that contain it. When none does,
        a placeholder with an empty caption and window id -1.
    */
    SignalDisplayData find (const juce::String& variableName, const juce::String& displayType) const;

    /** The flag of the name (false for a name never seen, which is then added), which becomes false. */
    bool consumeUpdateFlag (const juce::String& variableName);

    /** The number of windows kept. */
    int size() const;

private:
    struct Window
    {
        SignalDisplayData description;
        std::vector<float> points;
        int flagIndex = -1;
    };

    struct Flag
    {
        juce::String name;
        bool hasNewData = false;
    };

    Window* findByCaption (juce::StringRef caption) noexcept;
    bool insertWindow (std::unique_ptr<Window> entry);
    static std::unique_ptr<Window> makeWindow (const SignalDisplayData& description);
    int findFlag (const juce::String& name) const noexcept;
    int addFlag (const juce::String& name);
    const Window* select (const juce::String& variableName, const juce::String& displayType) const noexcept;

    mutable juce::SpinLock lock;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<Flag> flags;

    JUCE_DECLARE_NON_COPYABLE (SignalDisplayStore)
};
