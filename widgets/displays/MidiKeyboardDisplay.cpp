/*
 * Draws a piano keyboard whose highlights come from a list of notes instead of from played keys.
 * The owner fills shownNotes and calls refreshShownNotes, which compares the list with the
 * highlights recorded last time and repaints only the keys that differ. The base class then calls
 * the draw methods, which read shownNotes directly. The background supplies the white of the keys,
 * and the white keys add only overlay, name and separator lines.
 */
#include "MidiKeyboardDisplay.h"

MidiKeyboardDisplay::MidiKeyboardDisplay()
    : juce::KeyboardComponentBase (juce::KeyboardComponentBase::horizontalKeyboard)
{
    // Called here so that the opaque flag matches the white key colour from the start.
    colourChanged();
    setWantsKeyboardFocus (true);
}

MidiKeyboardDisplay::~MidiKeyboardDisplay() = default;

juce::Array<int> MidiKeyboardDisplay::refreshShownNotes()
{
    juce::Array<int> changed;

    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
    {
        const bool shown = shownNotes.contains (note);

        // With 60 and 64 recorded and 60 and 67 now in the list, 64 and 67 are repainted and
        // returned, while 60 is left alone.
        if (drawnHighlighted[note] != shown)
        {
            drawnHighlighted.setBit (note, shown);
            repaintNote (note);
            changed.add (note);
        }
    }

    return changed;
}

void MidiKeyboardDisplay::repaintNote (int midiNoteNumber)
{
    // The key's rectangle has fractional edges; rounding it outwards includes the pixels it covers
    // only in part.
    if (getRangeStart() <= midiNoteNumber && midiNoteNumber <= getRangeEnd())
        repaint (getRectangleForKey (midiNoteNumber).getSmallestIntegerContainer());
}

//==============================================================================
void MidiKeyboardDisplay::drawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    // White keys are not filled with their own colour later, so this fill is what shows as their
    // surface.
    g.fillAll (findColour (whiteNoteColourId));

    const auto width = area.getWidth();
    const auto height = area.getHeight();
    const auto facing = getOrientation();
    const auto keyboardLength = getRectangleForKey (getRangeEnd()).getRight();
    juce::Point<float> shadowStart, shadowEnd;

    // The shadow fades over 5 pixels from one long edge: the top when horizontal, the right when
    // facing left, the left when facing right. Coordinates not set here stay 0.
    if (facing == verticalKeyboardFacingLeft)
    {
        shadowStart.x = width - 1.0f;
        shadowEnd.x = width - 5.0f;
    }
    else if (facing == verticalKeyboardFacingRight)
    {
        shadowEnd.x = 5.0f;
    }
    else
    {
        shadowEnd.y = 5.0f;
    }

    const auto shadowColour = findColour (shadowColourId);

    if (! shadowColour.isTransparent())
    {
        g.setGradientFill ({ shadowColour, shadowStart, shadowColour.withAlpha (0.0f), shadowEnd, false });

        if (facing == horizontalKeyboard)
            g.fillRect (0.0f, 0.0f, keyboardLength, 5.0f);
        else if (facing == verticalKeyboardFacingLeft)
            g.fillRect (width - 5.0f, 0.0f, 5.0f, keyboardLength);
        else
            g.fillRect (0.0f, 0.0f, 5.0f, keyboardLength);
    }

    // The closing line runs along the edge opposite the shadow, for example the bottom of a
    // horizontal keyboard.
    const auto lineColour = findColour (keySeparatorLineColourId);

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);

        if (facing == horizontalKeyboard)
            g.fillRect (0.0f, height - 1.0f, keyboardLength, 1.0f);
        else if (facing == verticalKeyboardFacingLeft)
            g.fillRect (0.0f, 0.0f, 1.0f, keyboardLength);
        else
            g.fillRect (width - 1.0f, 0.0f, 1.0f, keyboardLength);
    }
}

// The list is read here, not the recorded highlights, so a changed list can show up in any
// repaint, but only refreshShownNotes asks for one.
void MidiKeyboardDisplay::drawWhiteKey (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area)
{
    // Shown notes take the mouse-over look; nothing is ever drawn as pressed.
    drawWhiteNote (midiNoteNumber, g, area, false, shownNotes.contains (midiNoteNumber),
                   findColour (keySeparatorLineColourId), findColour (textLabelColourId));
}

void MidiKeyboardDisplay::drawBlackKey (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area)
{
    drawBlackNote (midiNoteNumber, g, area, false, shownNotes.contains (midiNoteNumber), findColour (blackNoteColourId));
}

void MidiKeyboardDisplay::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                         bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    // Starts fully transparent, so a key that is neither down nor over leaves the background
    // visible.
    auto fill = juce::Colours::transparentWhite;

    if (isDown)
        fill = findColour (keyDownOverlayColourId);

    if (isOver)
        fill = fill.overlaidWith (findColour (mouseOverKeyOverlayColourId));

    g.setColour (fill);
    g.fillRect (area);

    const auto facing = getOrientation();
    const auto text = getWhiteNoteText (midiNoteNumber);

    if (text.isNotEmpty())
    {
        g.setColour (textColour);
        // The text shrinks with narrow keys: a key width of 10 gives height 9, while 20 would give
        // 18 and is held at 12.
        g.setFont (juce::Font (juce::jmin (12.0f, getKeyWidth() * 0.9f)).withHorizontalScale (0.8f));

        if (facing == horizontalKeyboard)
            g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
        else if (facing == verticalKeyboardFacingLeft)
            g.drawText (text, area.reduced (2.0f), juce::Justification::centredLeft, false);
        else
            g.drawText (text, area.reduced (2.0f), juce::Justification::centredRight, false);
    }

    if (lineColour.isTransparent())
        return;

    g.setColour (lineColour);

    if (facing == horizontalKeyboard)
        g.fillRect (area.withWidth (1.0f));
    else if (facing == verticalKeyboardFacingLeft)
        g.fillRect (area.withHeight (1.0f));
    else
        g.fillRect (area.withTrimmedTop (area.getHeight() - 1.0f));

    // Each key draws a line on one side only, so the last key needs a second one to close the row.
    if (midiNoteNumber != getRangeEnd())
        return;

    // Growing the area by a pixel and cutting off that pixel puts the line just outside the key:
    // one from x = 100 to 120 gets it from 120 to 121.
    if (facing == horizontalKeyboard)
        g.fillRect (area.expanded (1.0f, 0.0f).removeFromRight (1.0f));
    else if (facing == verticalKeyboardFacingLeft)
        g.fillRect (area.expanded (0.0f, 1.0f).removeFromBottom (1.0f));
    else
        g.fillRect (area.expanded (0.0f, 1.0f).removeFromTop (1.0f));
}

void MidiKeyboardDisplay::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                         juce::Colour noteFillColour)
{
    // Unlike a white key, a black one starts from its full colour, since it lies on top of the
    // white keys and has to cover them.
    auto fill = noteFillColour;

    if (isDown)
        fill = fill.overlaidWith (findColour (keyDownOverlayColourId));

    if (isOver)
        fill = fill.overlaidWith (findColour (mouseOverKeyOverlayColourId));

    g.setColour (fill);
    g.fillRect (area);

    // A pressed key gets an outline in its plain colour and no lighter face, so it looks flat.
    if (isDown)
    {
        g.setColour (noteFillColour);
        g.drawRect (area);
        return;
    }

    // The lighter face of the key, short of its edges and its end.
    g.setColour (fill.brighter());
    // An eighth is left free on both long sides and at the far end. A horizontal key 16 wide and
    // 80 high gets a face 12 wide and 70 high.
    const auto sideIndent = 1.0f / 8.0f;
    const auto topIndent = 7.0f / 8.0f;
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    if (getOrientation() == horizontalKeyboard)
        g.fillRect (area.reduced (w * sideIndent, 0.0f).removeFromTop (h * topIndent));
    else if (getOrientation() == verticalKeyboardFacingLeft)
        g.fillRect (area.reduced (0.0f, h * sideIndent).removeFromRight (w * topIndent));
    else
        g.fillRect (area.reduced (0.0f, h * sideIndent).removeFromLeft (w * topIndent));
}

juce::String MidiKeyboardDisplay::getWhiteNoteText (int midiNoteNumber)
{
    // Multiples of 12 are the C keys. Note 60 reads "C3" when the octave for middle C is 3.
    if (midiNoteNumber % 12 == 0)
        return juce::MidiMessage::getMidiNoteName (midiNoteNumber, true, true, getOctaveForMiddleC());

    return {};
}

void MidiKeyboardDisplay::colourChanged()
{
    // An opaque component must cover all its pixels, which the background fill does only with an
    // opaque white key colour; otherwise the parent has to be painted behind it.
    setOpaque (findColour (whiteNoteColourId).isOpaque());
    repaint();
}
