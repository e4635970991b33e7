#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the preset button's menu from the colours the button sets on it: the background, the
    items (highlight fill, disabled items faded, tick or icon, sub-menu arrow, shortcut text), a
    two-tone separator line and, between menu columns, a green dashed line in a 10-pixel gap.
    Keeps nothing between calls.
*/
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PopupMenuLookAndFeel() = default;
    ~PopupMenuLookAndFeel() override = default;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColourToUse) override;
    void drawPopupMenuColumnSeparatorWithOptions (juce::Graphics&, const juce::Rectangle<int>& bounds,
                                                  const juce::PopupMenu::Options&) override;
    int getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) override;

    /** The colour of the dashed line between columns: JUCE's green made brighter by 0.4. */
    static juce::Colour getColumnSeparatorColour();

    /** The font an item of the given height is drawn in: the popup-menu font, no taller than the
        item's height / 1.4.
    */
    juce::Font getItemFont (int itemHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuLookAndFeel)
};
