/*
 * Writes the starting values of the sliders, the encoder, the range sliders and the XY pad into a
 * widget's property tree. Rows take effect from top to bottom, and several types are built from
 * two tables in a row: a shared helper writes the part two types have in common, and the setter
 * writes the rest. Both calls work on the same node, since a juce::ValueTree copy refers to the
 * same data. Default channels are computed from fixed words and the line index before the table is
 * applied, whereas names and some types are taken from what earlier rows stored.
 */
#include "SliderDefaults.h"

#include "../VelmoraIdentifiers.h"
#include "DefaultsTable.h"

using namespace DefaultsTable;
namespace Ids = VelmoraIds;

// Values that are single-precision numbers widened to double, as the editor's float settings
// store them; they are not the doubles nearest to 0.1, 0.7 and 0.9.
static constexpr double float01 = (double) 0.1f;
// Widening keeps the rounding error of the float: the stored value is about 0.699999988, so a
// comparison with the double literal 0.7 is false.
static constexpr double float07 = (double) 0.7f;
// About 0.899999976 after widening. It ends the tracker of the rotary and linear sliders and the
// marker of the rotary one.
static constexpr double float09 = (double) 0.9f;

// Colour texts as juce::Colour::toString writes them: the value box is transparent black ("0"),
// the outline is black brightened by 0.3.
static const char* const transparentBlack = "0";
// juce::Colour::brighter computes 255 - 255 / 1.3 = 58.8 for a black component, cut to 58, which
// is 3a in hex; the alpha stays ff.
static const char* const blackBrightened = "ff3a3a3a";

// The channel is built directly from the type word, so its row can stand above the type row. A
// typeWithLineIndex marker in that place would be resolved before this table has written the type.
void setRSliderDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Three rows depend on their order: name receives the plain type word, type copies it through
    // currentName, and only then does nameWithLineIndex replace name. With the last two swapped,
    // type would pick up the indexed name instead of "rslider".
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 60 },
               { Ids::height, 60 },
               { Ids::textBoxOutlineColour, "b2808080" },
               { Ids::channel, channels ({ VelmoraTypes::rslider }, lineIndex) },
               { Ids::min, 0 },
               { Ids::channelType, "number" },
               { Ids::max, 1 },
               { Ids::value, 0 },
               { Ids::sliderSkew, 1 },
               { Ids::increment, 0.001 },
               { Ids::text, "" },
               { Ids::valueTextBox, 0.0 },
               { Ids::textBoxColour, transparentBlack },
               { Ids::caption, "" },
               { Ids::colour, "fff5f5f5" },
               { Ids::trackerColour, "ff93d200" },
               { Ids::trackerBackgroundColour, "ff000000" },
               { Ids::markerColour, "ff505050" },
               { Ids::markerThickness, 1.0 },
               { Ids::markerStart, 0.5 },
               { Ids::markerEnd, float09 },
               { Ids::fontColour, "ffa0a0a0" },
               { Ids::textColour, "ffa0a0a0" },
               { Ids::outlineColour, blackBrightened },
               { Ids::midichan, -99 },
               { Ids::midictrl, -99 },
               { Ids::name, VelmoraTypes::rslider },
               { Ids::type, currentName },
               { Ids::name, nameWithLineIndex },
               { Ids::kind, "rotary" },
               { Ids::decimalplaces, 1 },
               { Ids::velocity, 0 },
               { Ids::identChannel, "" },
               { Ids::trackerThickness, 1.0 },
               { Ids::trackerInsideRadius, float07 },
               { Ids::trackerOutsideRadius, 1.0 },
               { Ids::trackerStart, float01 },
               { Ids::trackerEnd, float09 },
               { Ids::trackerCentre, float01 },
               { Ids::visible, 1 },
               { Ids::imgslider, "" },
               { Ids::imgsliderbg, "" },
               { Ids::style, "flat" },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
               { Ids::valueTextBoxBounds, noValue },
               { Ids::sliderBounds, noValue },
           });
}

// The horizontal and vertical sliders share their first 28 writes; they part after "decimalplaces".
static void writeLinearSliderHead (juce::ValueTree widgetTree, int lineIndex, const juce::String& typeWord, int width, int height, const char* kind)
{
    // Only the size, the type word and the kind vary. The word serves three purposes: it goes into
    // the channel, into name, and from name into type through currentName, so one argument keeps
    // all three in step.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, width },
               { Ids::height, height },
               { Ids::channel, channels ({ typeWord }, lineIndex) },
               { Ids::min, 0 },
               { Ids::max, 1 },
               { Ids::value, 0 },
               { Ids::text, "" },
               { Ids::valueTextBox, 0.0 },
               { Ids::caption, "" },
               { Ids::channelType, "number" },
               { Ids::colour, "ffffffff" },
               { Ids::gapMarkers, 0 },
               { Ids::trackerColour, "ff93d200" },
               { Ids::trackerBackgroundColour, "ff000000" },
               { Ids::fontColour, "ffa0a0a0" },
               { Ids::textColour, "ffa0a0a0" },
               { Ids::sliderSkew, 1 },
               { Ids::increment, 0.001 },
               { Ids::velocity, 0 },
               { Ids::midichan, -99 },
               { Ids::midictrl, -99 },
               { Ids::name, typeWord },
               { Ids::type, currentName },
               { Ids::name, nameWithLineIndex },
               { Ids::kind, kind },
               { Ids::decimalplaces, 1 },
           });
}

// A slider of 150 by 50 in two steps: the shared head, then the rows of its own.
void setHSliderDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The head goes first because properties take their place in the tree when they are first set;
    // writing the rows below before it would change the fixed order.
    writeLinearSliderHead (widgetTree, lineIndex, VelmoraTypes::hslider, 150, 50, "horizontal");
    // Differs from the vertical slider's remainder in two ways: it has a gradient row, and
    // identChannel comes before trackerThickness. That is why these rows are not part of the
    // shared head.
    write (widgetTree, lineIndex,
           {
               { Ids::identChannel, "" },
               { Ids::trackerThickness, 0.1 },
               { Ids::visible, 1 },
               { Ids::gradient, 1 },
               { Ids::imgslider, "" },
               { Ids::imgsliderbg, "" },
               { Ids::style, "flat" },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
               { Ids::trackerStart, float01 },
               { Ids::trackerEnd, float09 },
               { Ids::trackerCentre, float01 },
           });
}

// Swaps the width and height of the horizontal slider, giving 50 by 150, and uses the same head.
void setVSliderDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Passing the word "vslider" is enough to set the type, the name and the channel; no row below
    // touches them again.
    writeLinearSliderHead (widgetTree, lineIndex, VelmoraTypes::vslider, 50, 150, "vertical");
    // No gradient row is written here, and trackerThickness precedes identChannel. Merging this
    // table with the horizontal one would change the order or add a property.
    write (widgetTree, lineIndex,
           {
               { Ids::trackerThickness, 0.1 },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::imgslider, "" },
               { Ids::imgsliderbg, "" },
               { Ids::style, "flat" },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
               { Ids::trackerStart, float01 },
               { Ids::trackerEnd, float09 },
               { Ids::trackerCentre, float01 },
           });
}

// Covers 0 to 100 in steps of 0.01, unlike the other sliders here, which default to 0 to 1 in
// steps of 0.001.
void setNSliderDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Type gets the word directly rather than through currentName, since its row stands above the
    // first name row, where name does not yet hold the type word. It can therefore be moved
    // without regard to name.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 100 },
               { Ids::height, 22 },
               { Ids::channel, channels ({ VelmoraTypes::nslider }, lineIndex) },
               { Ids::min, 0 },
               { Ids::max, 100 },
               { Ids::value, 0 },
               { Ids::sliderSkew, 1 },
               { Ids::increment, 0.01 },
               { Ids::text, "" },
               { Ids::fontSize, -1 },
               { Ids::caption, "" },
               { Ids::type, VelmoraTypes::nslider },
               { Ids::channelType, "number" },
               { Ids::colour, "ff030a0e" },
               { Ids::fontColour, "fff5f5f5" },
               { Ids::textColour, "ffa0a0a0" },
               { Ids::name, VelmoraTypes::nslider },
               { Ids::align, "above" },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::velocity, 50 },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
           });
}

// Has no min, max or sliderSkew row. Instead minenabled and maxenabled are both written as 0, and
// the step is a whole 1.
void setEncoderDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The type row relies on name holding the plain word "encoder" at that point, so it must stay
    // between the two name rows.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 60 },
               { Ids::height, 60 },
               { Ids::channel, channels ({ VelmoraTypes::encoder }, lineIndex) },
               { Ids::value, 0 },
               { Ids::increment, 1 },
               { Ids::channelType, "number" },
               { Ids::text, "" },
               { Ids::caption, "" },
               { Ids::colour, "fff5f5f5" },
               { Ids::trackerColour, "ff007626" },
               { Ids::fontColour, "ffa0a0a0" },
               { Ids::textColour, "ffa0a0a0" },
               { Ids::outlineColour, blackBrightened },
               { Ids::midichan, -99 },
               { Ids::midictrl, -99 },
               { Ids::name, VelmoraTypes::encoder },
               { Ids::type, currentName },
               { Ids::name, nameWithLineIndex },
               { Ids::decimalplaces, 1 },
               { Ids::identChannel, "" },
               { Ids::trackerThickness, 0.05 },
               { Ids::visible, 1 },
               { Ids::minenabled, 0 },
               { Ids::maxenabled, 0 },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
           });
}

// Both range sliders use the same two channel words, which do not contain the type word.
static juce::var rangeChannels (int lineIndex)
{
    // Since the type word is not part of the channels, a horizontal and a vertical range slider
    // given the same lineIndex get identical default channels. Only the line index tells two range
    // sliders apart.
    return channels ({ "rangesliderMin", "rangesliderMax" }, lineIndex);
}

// The two range sliders differ only in size, kind and the order of their first writes; from the
// tracker colour on they write the same rows.
static void writeRangeSliderTail (juce::ValueTree widgetTree, int lineIndex, const juce::String& typeWord, const char* kind)
{
    // Needs typeWord although the channel is already set by the caller: name and type are first
    // written here. As in the rotary table, currentName must be read before nameWithLineIndex
    // replaces the plain word.
    write (widgetTree, lineIndex,
           {
               { Ids::trackerColour, "ff93d200" },
               { Ids::fontColour, "ffa0a0a0" },
               { Ids::textColour, "ffa0a0a0" },
               { Ids::sliderSkew, 1 },
               { Ids::increment, 0.001 },
               { Ids::midichan, -99 },
               { Ids::midictrl, -99 },
               { Ids::name, typeWord },
               { Ids::type, currentName },
               { Ids::name, nameWithLineIndex },
               { Ids::kind, kind },
               { Ids::decimalplaces, 1 },
               { Ids::trackerThickness, 0.1 },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::imgslider, "" },
               { Ids::imgsliderbg, "" },
               { Ids::style, "flat" },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
               { Ids::valueTextBoxBounds, noValue },
               { Ids::sliderBounds, noValue },
           });
}

// Writes its own 14 rows and leaves name, type and kind to the shared tail, so the node is not
// complete until both calls have run.
void setHRangeDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The same properties as in the vertical table, in another order: here channelType comes
    // before channel and textBoxColour before caption. The order is the reason for keeping two
    // tables.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 250 },
               { Ids::height, 40 },
               { Ids::textBoxOutlineColour, "b2808080" },
               { Ids::channelType, "number" },
               { Ids::channel, rangeChannels (lineIndex) },
               { Ids::min, 0 },
               { Ids::max, 1 },
               { Ids::value, 0 },
               { Ids::text, "" },
               { Ids::textBoxColour, transparentBlack },
               { Ids::caption, "" },
               { Ids::colour, "ffffffff" },
           });
    // Comes last so that the tracker colour and all that follows it take their places after
    // colour, the last row above.
    writeRangeSliderTail (widgetTree, lineIndex, VelmoraTypes::hrange, "horizontal");
}

// Starts at 50 by 150 where the horizontal one is 250 by 40, so the two sizes are not mirror
// images and cannot be derived from each other.
void setVRangeDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The channel is a finished value when the table is built, so it does not matter that type is
    // still to be written by the tail.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 50 },
               { Ids::height, 150 },
               { Ids::textBoxOutlineColour, "b2808080" },
               { Ids::channel, rangeChannels (lineIndex) },
               { Ids::min, 0 },
               { Ids::channelType, "number" },
               { Ids::max, 1 },
               { Ids::value, 0 },
               { Ids::text, "" },
               { Ids::caption, "" },
               { Ids::colour, "ffffffff" },
               { Ids::textBoxColour, transparentBlack },
           });
    // The word given here becomes the type, so it must match the setter; "vertical" affects the
    // kind row alone.
    writeRangeSliderTail (widgetTree, lineIndex, VelmoraTypes::vrange, "vertical");
}

// Its two channel words do not name the widget, so the default channels carry only "xChan",
// "yChan" and the line index, while name still derives from the type word.
void setXYPadDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Both axes run from 0 to 1 and start at 0. The background colours have alpha 64 in hex, 100
    // of 255, so about 39 percent opaque, while the ball and the texts are fully opaque. Type is
    // set from the constant and does not depend on the name rows.
    write (widgetTree, lineIndex,
           {
               { Ids::xyautoindex, 0 },
               { Ids::channel, channels ({ "xChan", "yChan" }, lineIndex) },
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::caption, "" },
               { Ids::width, 200 },
               { Ids::height, 200 },
               { Ids::minxX, 0 },
               { Ids::maxX, 1 },
               { Ids::text, "" },
               { Ids::minY, 0 },
               { Ids::maxY, 1 },
               { Ids::valueX, 0 },
               { Ids::channelType, "number" },
               { Ids::valueY, 0 },
               { Ids::ballColour, "ff00ff00" },
               { Ids::fontColour, "ff6495ed" },
               { Ids::textColour, "ff6495ed" },
               { Ids::backgroundColour, "644b555a" },
               { Ids::colour, "644b555a" },
               { Ids::type, VelmoraTypes::xypad },
               { Ids::name, VelmoraTypes::xypad },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::automatable, 1.0 },
               { Ids::valuePrefix, "" },
               { Ids::valuePostfix, "" },
           });
}
