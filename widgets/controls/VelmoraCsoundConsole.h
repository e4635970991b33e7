#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "csoundoutput" nodes: a multi-line field showing the engine's console messages.
    Every 100 ms it takes the messages since the last request from the host and appends them at
    the end; while the caret sits at the end the view follows the newest output, otherwise the
    user's caret and selection stay where they were. The text is kept below maximumCharacters by
    dropping the oldest lines. Message thread only.
*/
class VelmoraCsoundConsole : public juce::TextEditor,
                             public juce::Timer,
                             public juce::ValueTree::Listener,
                             public VelmoraWidgetBase
{
public:
    VelmoraCsoundConsole (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraCsoundConsole() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Applies the monospaced or the default font to all text when the choice changes. */
    void setMonospaced (bool mono);

    /** setMonospaced (the node's "style" contains "monospaced"). */
    void applyStyleFont (juce::ValueTree widgetTree);

    /** Appends engine output at the end, then drops the oldest lines beyond the bound. */
    void appendMessages (const juce::String& messages);

    bool isUsingMonospacedFont() const noexcept { return isMonospaced; }

    /** The most characters the console keeps; past it, the oldest lines go down to keptCharacters. */
    static constexpr int maximumCharacters = 256 * 1024;
    static constexpr int keptCharacters = maximumCharacters * 3 / 4;

    /** How often the console asks for new messages. */
    static constexpr int pollIntervalMs = 100;

private:
    /** Drops the oldest lines beyond the bound; the number of characters dropped. */
    int trimToBound();

    juce::ValueTree widgetData;
    bool isMonospaced = false;
    juce::Font monospacedFont, defaultFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraCsoundConsole)
};
