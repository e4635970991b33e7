/*
 * Shows a MIDI keyboard whose keys are painted here instead of by JUCE, with an outline that
 * follows the true shape of a pressed key around its black neighbours. The constructor reads the
 * node; later changes refresh orientation, key width and colours, while line thicknesses and black
 * key proportions keep their first values. JUCE calls the two note painters, which hand a pressed
 * key to drawKeyOutline. That lists the key's corners, turns them into a rounded path and strokes
 * it.
 */
#include "VelmoraKeyboard.h"

#include "KeyboardStyling.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace
{
namespace Ids = VelmoraIds;

// Directions as seen on screen, where y grows downwards, so up means a falling y. The value none
// marks an edge without length or an index outside the list.
enum EdgeDirection
{
    left = 0,
    right = 1,
    up = 2,
    down = 3,
    none = 4
};

bool isHorizontalEdge (int direction)
{
    return direction == left || direction == right;
}

bool isVerticalEdge (int direction)
{
    return direction == up || direction == down;
}

/** The point at the given distance from p, going the given direction. */
juce::Point<float> stepFrom (juce::Point<float> p, int direction, float distance)
{
    // A negative distance steps backwards, which createRoundedOutline uses to find the point
    // before a corner. With none the point is returned unchanged.
    switch (direction)
    {
        case left:
            return { p.x - distance, p.y };
        case right:
            return { p.x + distance, p.y };
        case up:
            return { p.x, p.y - distance };
        case down:
            return { p.x, p.y + distance };
        default:
            return p;
    }
}

int truncated (juce::ValueTree tree, const juce::Identifier& identifier)
{
    return IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, identifier));
}

} // namespace

//==============================================================================
VelmoraKeyboard::VelmoraKeyboard (juce::ValueTree widgetTree, WidgetHost* owningHost, juce::MidiKeyboardState& keyboardState)
    : juce::MidiKeyboardComponent (keyboardState, juce::KeyboardComponentBase::horizontalKeyboard)
    , VelmoraWidgetBase (owningHost)
    , widgetData (widgetTree)
{
    scrollbars = truncated (widgetTree, Ids::scrollbars);
    // Kept as read, without the lower limit applied below. The label font is sized from it, so
    // later key width changes leave the labels as they are.
    constructionKeyWidth = getWidgetNumberProperty (widgetTree, Ids::keyWidth);
    outlineThickness = getWidgetNumberProperty (widgetTree, Ids::outlineThickness);
    separatorThickness = getWidgetNumberProperty (widgetTree, Ids::lineThickness);
    blackNoteLength = getWidgetNumberProperty (widgetTree, Ids::blackNoteLength);
    blackNoteWidth = getWidgetNumberProperty (widgetTree, Ids::blackNoteWidth);

    KeyboardStyling::applyOrientation (*this, widgetTree);

    setName (getWidgetStringProperty (widgetTree, Ids::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    setOctaveForMiddleC (truncated (widgetTree, Ids::middleC));

    // JUCE maps the note keys from octaves 0 to 10 only; a document may write anything.
    setKeyPressBaseOctave (juce::jlimit (0, 10, truncated (widgetTree, Ids::keypressBaseOctave)));

    // A key narrower than a pixel would divide the keyboard's width by zero.
    setKeyWidth (juce::jmax (1.0f, constructionKeyWidth));
    setScrollButtonsVisible (scrollbars == 1);

    // The computer keys play notes once the user has clicked the keyboard.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    // Needs blackNoteLength, which was read above.
    setColours (widgetData);

    // With scroll buttons a value of 60 just scrolls to note 60 and lower notes stay reachable.
    // Without them the keyboard starts at note 60 and has no lower keys.
    const auto firstNote = juce::jlimit (0, 127, truncated (widgetTree, Ids::value));

    if (scrollbars == 1)
        setLowestVisibleKey (firstNote);
    else
        setAvailableRange (firstNote, 127);
}

VelmoraKeyboard::~VelmoraKeyboard()
{
    widgetData.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraKeyboard::create (WidgetHost& owningHost, juce::ValueTree widgetTree)
{
    // The keyboard state belongs to the host and JUCE keeps a reference to it, so it must outlive
    // the widget.
    return std::make_unique<VelmoraKeyboard> (widgetTree, &owningHost, owningHost.getKeyboardState());
}

void VelmoraKeyboard::setColours (juce::ValueTree tree)
{
    KeyboardStyling::applyKeyColours (*this, tree);
    // A transparent shadow colour turns off the shadow JUCE would draw along the keys.
    setColour (shadowColourId, juce::Colour());
    outlineColour = getWidgetColour (tree, Ids::mouseDownKeyOutlineColour);
    setColour (textLabelColourId, getWidgetColour (tree, Ids::fontColour));

    // JUCE takes proportions of the keyboard's depth only.
    setBlackNoteLengthProportion (juce::jlimit (0.0f, 1.0f, blackNoteLength));
}

void VelmoraKeyboard::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    KeyboardStyling::applyOrientation (*this, tree);

    // Whole pixels with a minimum of 1: 20.7 becomes 20 and 0 becomes 1.
    const auto newKeyWidth = (float) juce::jmax (1, truncated (tree, Ids::keyWidth));

    if (newKeyWidth != getKeyWidth())
        setKeyWidth (newKeyWidth);

    setColours (tree);
    updateCommonProperties (this, tree, false, property);
}

//==============================================================================
void VelmoraKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                     bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    // An idle key adds nothing here, as its white comes from the background JUCE has already
    // painted.
    auto fill = juce::Colours::transparentWhite;

    if (isDown)
        fill = findColour (keyDownOverlayColourId);

    // Tested after isDown, so the hover colour wins on a key that is both pressed and under the
    // mouse.
    if (isOver)
        fill = findColour (mouseOverKeyOverlayColourId);

    g.setColour (fill);
    g.fillRect (area);

    if (isDown)
    {
        g.setColour (outlineColour);

        if (outlineThickness > 0.0f)
            drawKeyOutline (g, midiNoteNumber, area);
    }

    const auto noteText = getWhiteNoteText (midiNoteNumber);

    if (noteText.isNotEmpty())
    {
        // Nine tenths of the key width, held between 1 and 12: a width of 10 gives 9, while 16
        // would give 14.4 and is cut to 12.
        const auto fontHeight = juce::jlimit (1.0f, 12.0f, constructionKeyWidth * 0.9f);
        g.setColour (textColour);
        g.setFont (juce::Font (fontHeight).withHorizontalScale (0.8f));
        g.drawText (noteText, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
    }

    if (! lineColour.isTransparent())
    {
        const auto width = juce::jmax (0.0f, separatorThickness);
        g.setColour (lineColour);
        g.fillRect (area.withWidth (width));

        // Each key draws the separator on its left edge. Note 127 has no key after it to draw the
        // one on its right, so it adds that itself.
        if (midiNoteNumber == 127)
            g.fillRect (juce::Rectangle<float> (area.getRight(), area.getY(), width, area.getHeight()));
    }
}

void VelmoraKeyboard::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                     bool isOver, juce::Colour noteFillColour)
{
    auto fill = noteFillColour;

    // A transparent hover colour is ignored; otherwise the black key would vanish while the mouse
    // is over it.
    if (isOver && ! findColour (mouseOverKeyOverlayColourId).isTransparent())
        fill = findColour (mouseOverKeyOverlayColourId);

    // The stroke is centred on the key's edge and the fill then covers its inner half, so with an
    // opaque fill a separator of 2 shows as 1 pixel around the key.
    g.setColour (findColour (keySeparatorLineColourId));
    g.drawRoundedRectangle (area, 0.0f, separatorThickness);
    g.setColour (fill);
    g.fillRect (area);

    if (isDown)
    {
        g.setColour (outlineColour);

        if (outlineThickness > 0.0f)
        {
            // Centred on the boundary in front of the next white key.
            const auto outlineWidth = getKeyWidth() * blackNoteWidth;
            // The note after a black key is a white one, whose left edge is the boundary. With key
            // width 20 and black width 0.7 the outline is 14 wide, so a boundary at 100 puts it
            // from 94 to 108. At the end of the range there is no next key to ask, and the key's
            // own right edge is used.
            const auto nextKeyLeft = midiNoteNumber + 1 <= getRangeEnd() ? getRectangleForKey (midiNoteNumber + 1).getX()
                                                                         : area.getRight();
            drawKeyOutline (g, midiNoteNumber, { nextKeyLeft + 1.0f - outlineWidth / 2.0f, area.getY(), juce::jmax (0.0f, outlineWidth), area.getHeight() });
        }

        return;
    }

    // Inset by an eighth on both sides and ending at seven eighths of the height: a 16 by 80 key
    // gets a 12 by 70 patch. It repeats the fill colour, so it shows when that colour is
    // translucent.
    g.setColour (fill);
    g.fillRect (area.reduced (area.getWidth() / 8.0f, 0.0f).withHeight (area.getHeight() * 7.0f / 8.0f));
}

bool VelmoraKeyboard::mouseDraggedToKey (int, const juce::MouseEvent&)
{
    // The whole keyboard is repainted because a pressed key's outline, 2 thick and centred on its
    // edge, reaches a pixel outside the key. Returning true lets JUCE play the key dragged onto.
    repaint();
    return true;
}

void VelmoraKeyboard::mouseUpOnKey (int, const juce::MouseEvent&)
{
    repaint();
}

//==============================================================================
float VelmoraKeyboard::getBlackKeyBottom (int midiNoteNumber, float areaTop) const
{
    // Depth is the extent along the keys, which is the width once the keyboard is vertical.
    const auto depth = (float) (getOrientation() == horizontalKeyboard ? getHeight() : getWidth());
    const auto length = juce::jmax (0.0f, depth * getBlackNoteLengthProportion());

    // JUCE has no rectangle for a key outside the range, so the bottom is worked out from the top
    // of the area instead.
    if (midiNoteNumber < getRangeStart() || midiNoteNumber > getRangeEnd())
        return areaTop + length;

    // On a horizontal keyboard 100 deep with proportion 0.7, a black key spans 0 to 70; its centre
    // 35 plus half of 70 gives 70.
    return getRectangleForKey (midiNoteNumber).getCentreY() + length / 2.0f;
}

void VelmoraKeyboard::drawKeyOutline (juce::Graphics& g, int midiNoteNumber, juce::Rectangle<float> area)
{
    const auto half = juce::jmax (0.0f, getKeyWidth() * blackNoteWidth) / 2.0f;
    // Both neighbours are measured even when one is white. getKeyOutline uses a bottom just where
    // that neighbour is a black key.
    const auto points = getKeyOutline (midiNoteNumber, area, half,
                                       getBlackKeyBottom (midiNoteNumber + 1, area.getY()),
                                       getBlackKeyBottom (midiNoteNumber - 1, area.getY()));
    drawRoundedOutline (g, points, 2.0f);
}

// Lists the corners clockwise from the top left, each with its rounding radius. Here half is half
// a black key's width, the amount by which a black neighbour cuts into a white key. The first edge
// has to run to the right, because createRoundedOutline starts its path along it.
std::vector<KeyOutlinePoint> VelmoraKeyboard::getKeyOutline (int midiNoteNumber, juce::Rectangle<float> area, float half,
                                                             float nextBottom, float previousBottom)
{
    const auto x = area.getX(), y = area.getY(), r = area.getRight(), b = area.getBottom();
    const auto n = nextBottom, l = previousBottom;

    // Notes 53 and 83 must be caught before the switch, which would treat them as cases 5 and 11.
    // They have the same corners as those, but with radius 15 on the left side of 53 and on the
    // right side of 83.
    if (midiNoteNumber == 53)
        return { { x, y, 15 }, { r - half, y, 0 }, { r - half, n, 10 }, { r, n, 0 }, { r, b, 0 }, { x, b, 15 } };

    if (midiNoteNumber == 83)
        return { { x + half, y, 0 }, { r, y, 15 }, { r, b, 15 }, { x, b, 0 }, { x, l, 0 }, { x + half, l, 10 } };

    // Adding 12 keeps the remainder positive for negative numbers as well: -1 gives 11.
    switch (((midiNoteNumber % 12) + 12) % 12)
    {
        case 0:
        case 5:
            // Cut away at the top right by the next black key. For a key from 0 to 20, 100 deep,
            // with half 7 and a black key ending at 70, the corners are (0, 0), (13, 0), (13, 70),
            // (20, 70), (20, 100) and (0, 100).
            return { { x, y, 0 }, { r - half, y, 0 }, { r - half, n, 10 }, { r, n, 0 }, { r, b, 0 }, { x, b, 0 } };
        case 2:
        case 7:
        case 9:
            // Black keys on both sides cut both top corners, and the next key's bottom serves for
            // both notches.
            return { { x + half, y, 0 }, { r - half, y, 0 }, { r - half, n, 10 }, { r, n, 0 }, { r, b, 0 }, { x, b, 0 }, { x, n, 0 }, { x + half, n, 10 } };
        case 4:
        case 11:
            // Cut away at the top left, so the previous black key's bottom is used.
            return { { x + half, y, 0 }, { r, y, 0 }, { r, b, 0 }, { x, b, 0 }, { x, l, 0 }, { x + half, l, 10 } };
        default:
            // The remaining remainders 1, 3, 6, 8 and 10 are the black keys: a plain rectangle
            // with its lower corners rounded.
            return { { x, y, 0 }, { r, y, 0 }, { r, b, 10 }, { x, b, 10 } };
    }
}

int VelmoraKeyboard::getEdgeDirection (const std::vector<KeyOutlinePoint>& points, int index)
{
    const auto count = (int) points.size();

    if (count < 2 || index < 0 || index >= count)
        return none;

    const auto& from = points[(size_t) index];
    // The last point wraps round to the first, which closes the outline.
    const auto& to = points[(size_t) ((index + 1) % count)];

    // Horizontal movement is tested first, so a slanted edge counts as left or right.
    if (to.x > from.x)
        return right;

    if (to.x < from.x)
        return left;

    if (to.y < from.y)
        return up;

    if (to.y > from.y)
        return down;

    return none;
}

juce::Path VelmoraKeyboard::createRoundedOutline (const std::vector<KeyOutlinePoint>& points)
{
    juce::Path path;
    const auto count = (int) points.size();

    if (count < 2)
        return path;

    // Begins one radius to the right of the first corner, leaving room for that corner's curve,
    // which is added last.
    path.startNewSubPath (points[0].x + points[0].radius, points[0].y);

    const auto roundCorner = [&] (int index)
    {
        const auto& corner = points[(size_t) index];
        // The edge arriving at a corner is the one that starts at the previous point; for index 0
        // of 6 points that is edge 5.
        const auto arriving = getEdgeDirection (points, (index + count - 1) % count);
        const auto leaving = getEdgeDirection (points, index);

        // A point where the outline does not turn a right angle adds nothing, and the next line
        // runs straight past it.
        if (! ((isHorizontalEdge (arriving) && isVerticalEdge (leaving)) || (isVerticalEdge (arriving) && isHorizontalEdge (leaving))))
            return;

        const juce::Point<float> vertex (corner.x, corner.y);
        // For a corner at (20, 100) with radius 10, arriving down and leaving left, the curve runs
        // from (20, 90) to (10, 100). With radius 0 both ends fall on the corner, which stays
        // sharp.
        const auto before = stepFrom (vertex, arriving, -corner.radius);
        const auto after = stepFrom (vertex, leaving, corner.radius);
        path.lineTo (before);
        path.cubicTo (vertex, vertex, after);
    };

    for (int i = 1; i < count; ++i)
        roundCorner (i);

    // Its curve ends exactly where the path began, so closing the path adds no visible edge.
    roundCorner (0);
    path.closeSubPath();
    return path;
}

void VelmoraKeyboard::drawRoundedOutline (juce::Graphics& g, const std::vector<KeyOutlinePoint>& points, float thickness)
{
    // Mitred joins keep the corners of radius 0 pointed.
    g.strokePath (createRoundedOutline (points),
                  juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
