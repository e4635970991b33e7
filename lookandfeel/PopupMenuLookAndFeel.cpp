/*
 * Paints a popup menu piece by piece as JUCE asks for it: background, items, and the gaps between
 * columns. Colours are looked up at each call, so a change on this object shows the next time the
 * menu is painted. An item is drawn from the outside in: the icon column is cut from the left and
 * the arrow from the right, and the texts share what remains.
 */
#include "PopupMenuLookAndFeel.h"

void PopupMenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int, int, const juce::PopupMenu::Options&)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

// Only ever shrinks the font: an item 21 pixels high allows 15, so a 17-pixel font is reduced and
// a 13-pixel one is kept.
juce::Font PopupMenuLookAndFeel::getItemFont (int itemHeight)
{
    auto font = getPopupMenuFont();
    const auto maxHeight = (float) itemHeight / 1.4f;

    if (font.getHeight() > maxHeight)
        font.setHeight (maxHeight);

    return font;
}

void PopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // The two lines meet at the middle: in an item 10 pixels high, 4 rows are skipped, the
        // dark line takes row 4 and the light one row 5.
        auto r = area.reduced (5, 0);
        r.removeFromTop (r.getHeight() / 2 - 1);
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // An item's own colour wins over the menu's, but highlighting below replaces both, so the text
    // stays readable on the highlight fill.
    auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        textColour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    // This colour also serves the tick, the arrow and the shortcut, so they fade with the text. An
    // icon is drawn at full opacity.
    g.setColour (isActive ? textColour : textColour.withMultipliedAlpha (0.3f));

    const auto font = getItemFont (area.getHeight());
    g.setFont (font);

    // The column is taken even when there is neither icon nor tick, which keeps the texts of all
    // items aligned. An item 22 pixels high leaves 20 after the border, so the column is 15 wide.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 3) / 4).reduced (3).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        // With an ascent of 15 the arrow is 9 high, takes 9 pixels from the right and has its tip
        // 5.4 pixels from its base.
        const auto arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto centreY = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, centreY - arrowHeight * 0.5f, x, centreY + arrowHeight * 0.5f, x + arrowHeight * 0.6f, centreY);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Colour PopupMenuLookAndFeel::getColumnSeparatorColour()
{
    return juce::Colours::green.brighter (0.4f);
}

void PopupMenuLookAndFeel::drawPopupMenuColumnSeparatorWithOptions (juce::Graphics& g, const juce::Rectangle<int>& bounds,
                                                                    const juce::PopupMenu::Options& options)
{
    // Without a target component the gap stays empty, though its width is still reserved.
    if (options.getTargetComponent() == nullptr)
        return;

    const auto x = (float) bounds.getX() + (float) bounds.getWidth() / 2.0f;
    const float dashes[]{ 5.0f, 5.0f };

    g.setColour (getColumnSeparatorColour());
    g.drawDashedLine ({ x, (float) bounds.getY(), x, (float) bounds.getBottom() }, dashes, 2, 3.0f);
}

// The separator is drawn down the middle of this gap, 5 pixels from either column.
int PopupMenuLookAndFeel::getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&)
{
    return 10;
}
