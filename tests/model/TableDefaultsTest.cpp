/*
 * Pins down the default properties that the gentable, soundfiler, signaldisplay and keyboard
 * setters write into a juce::ValueTree. One group of tests calls the setters directly, partly from
 * the table in viewCases() and partly on nodes that already hold something. The other group sends
 * whole declaration lines through parsed(), where the common defaults are in the node before a
 * view's own and the line's identifiers replace defaults last. The position of a property matters
 * as well as its value, so several checks compare places in the node.
 */
#include "DefaultsTestCase.h"
#include "DefaultsTestNodes.h"
#include "PropertyKindDescription.h"

#include <model/VelmoraIdentifiers.h>
#include <model/defaults/TableDefaults.h>

#include <gtest/gtest.h>

using namespace PropertyKindDescription;
using namespace DefaultsTestNodes;

namespace
{
namespace Ids = VelmoraIds;

// Expected order for the playing keyboard, shared by the cases for index 2 and index -99. It lacks
// the keyPressed and keyReleased that keyboarddisplay has between name and kind. C++ joins
// adjacent literals, so every piece but the last must end in a blank, or two names would run
// together.
const char* const keyboardOrder = "top left width height value middleC lineThickness keypressBaseOctave fontColour type name "
                                  "kind channelType whiteNoteColour blackNoteColour keySeparatorColour arrowBackgroundColour "
                                  "mouseOverKeyColour keyDownColour arrowColour visible keyWidth blackNoteLength blackNoteWidth "
                                  "scrollbars channel automatable";

// Each case holds a label, the setter, a line index, the property names in order, selected rows
// and a list of names that the order string does not contain. The rows cover just part of the
// ordered names, so a new default belongs in the order string even if its value is not listed.
std::vector<DefaultsTestCase> viewCases()
{
    // setKeyboardDefaults takes a third argument that the other setters lack, so a lambda fixes
    // it. Passing the ValueTree by value is enough, because a copy is a handle to the same shared
    // node.
    const auto playingKeyboard = [] (juce::ValueTree node, int lineIndex)
    { setKeyboardDefaults (node, lineIndex, false); };
    const auto displayKeyboard = [] (juce::ValueTree node, int lineIndex)
    { setKeyboardDefaults (node, lineIndex, true); };

    // Generated names join type and index: gentable with 3 gives "gentable3", keyboard with -99
    // gives "keyboard-99". The channel repeats that name except for soundfiler, whose channel
    // starts as void. Write 0.0 where the setter stores a double and 0 where it stores an integer.
    return {
        { "gentable",
          setGenTableDefaults,
          3,
          "top left width height colour fontColour type tableColour name ampRange tableNumber amprange_max "
          "amprange_min amprange_tablenumber amprange_quantise channelType startPos endPos fill drawMode file "
          "channel identChannel visible active scrubberPosition zoom outlineThickness tableBackgroundColour "
          "tableGridColour",
          {
              { Ids::width, 300 },
              { Ids::height, 200 },
              { Ids::name, "gentable3" },
              { Ids::channel, "gentable3" },
              { Ids::type, "gentable" },
              { Ids::tableColour, arrayOf ({ "ff00ff00" }) },
              { Ids::ampRange, arrayOf ({ -1, 1, -1, 0.01 }) },
              { Ids::amprange_min, -1 },
              { Ids::amprange_max, 1 },
              { Ids::amprange_tablenumber, -1 },
              { Ids::amprange_quantise, 0.01 },
              { Ids::tableNumber, 0 },
              { Ids::endPos, -1 },
              { Ids::drawMode, -1 },
              { Ids::file, "" },
              { Ids::active, 0 },
              { Ids::scrubberPosition, arrayOf ({ 0, -1 }) },
              { Ids::zoom, -1 },
              { Ids::outlineThickness, 1.0 },
              { Ids::colour, "ffa0a0a0" },
              { Ids::tableBackgroundColour, "ff0f0f0f" },
              { Ids::tableGridColour, "ff2d2d2d" },
          },
          // The view keeps whatever "automatable" the common defaults gave it.
          { Ids::automatable } },
        { "soundfiler",
          setSoundfilerDefaults,
          7,
          "top left width height channel colour tableBackgroundColour type name file identChannel visible "
          "scrubberPosition showScrubber channelType zoom startPos tableNumber automatable",
          {
              { Ids::width, 300 },
              { Ids::height, 200 },
              { Ids::channel, {} },
              { Ids::name, "soundfiler7" },
              { Ids::tableBackgroundColour, "ff000000" },
              { Ids::file, "" },
              { Ids::scrubberPosition, 0 },
              { Ids::showScrubber, 1 },
              { Ids::zoom, -1 },
              { Ids::tableNumber, -1 },
              { Ids::automatable, 0.0 },
          },
          { Ids::active } },
        { "signaldisplay",
          setSignalDisplayDefaults,
          5,
          "top left width height tableColour colour fontColour tableBackgroundColour type channelType name min "
          "skew max updaterate signalVariable outlineThickness identChannel displayType zoom visible channel "
          "automatable",
          {
              { Ids::width, 260 },
              { Ids::height, 100 },
              { Ids::type, "signaldisplay" },
              { Ids::name, "signaldisplay5" },
              { Ids::channel, "signaldisplay5" },
              { Ids::tableColour, "ff00ff00" },
              { Ids::tableBackgroundColour, "ff1e1e26" },
              { Ids::min, 0 },
              { Ids::skew, 1 },
              { Ids::max, 2048 },
              { Ids::updaterate, 100 },
              { Ids::signalVariable, arrayOf ({ "" }) },
              { Ids::outlineThickness, 1 },
              { Ids::displayType, "spectroscope" },
              { Ids::zoom, 0 },
              { Ids::automatable, 0.0 },
          },
          {} },
        { "keyboard",
          playingKeyboard,
          2,
          keyboardOrder,
          {
              { Ids::width, 400 },
              { Ids::height, 100 },
              { Ids::type, "keyboard" },
              { Ids::name, "keyboard2" },
              { Ids::channel, "keyboard2" },
              { Ids::value, 60 },
              { Ids::middleC, 3 },
              { Ids::keypressBaseOctave, 3 },
              { Ids::kind, "horizontal" },
              { Ids::whiteNoteColour, "fff5f5f5" },
              { Ids::keySeparatorColour, "66000000" },
              { Ids::arrowBackgroundColour, "ffd3d3d3" },
              { Ids::mouseOverKeyColour, "ffffff00" },
              { Ids::keyDownColour, "80ffff00" },
              { Ids::keyWidth, 16 },
              { Ids::blackNoteLength, 0.7 },
              { Ids::blackNoteWidth, 0.7 },
              { Ids::scrollbars, 1 },
              { Ids::automatable, 0.0 },
          },
          { Ids::keyPressed, Ids::keyReleased, Ids::identChannel } },
        { "keyboarddisplay",
          displayKeyboard,
          2,
          "top left width height value middleC lineThickness keypressBaseOctave fontColour type name keyPressed "
          "keyReleased kind channelType whiteNoteColour blackNoteColour keySeparatorColour arrowBackgroundColour "
          "mouseOverKeyColour keyDownColour arrowColour visible keyWidth blackNoteLength blackNoteWidth "
          "scrollbars channel automatable",
          {
              { Ids::type, "keyboarddisplay" },
              { Ids::name, "keyboarddisplay2" },
              { Ids::channel, "keyboarddisplay2" },
              { Ids::keyPressed, {} },
              { Ids::keyReleased, {} },
          },
          { Ids::identChannel } },
        { "keyboard for the text generator",
          playingKeyboard,
          -99,
          keyboardOrder,
          {
              { Ids::name, "keyboard-99" },
              { Ids::channel, "keyboard-99" },
          },
          {} },
    };
}
} // namespace

TEST (TableDefaults, OrderAndDistinctiveRowsOfEveryView)
{
    for (const auto& c : viewCases())
        c.expectOnFreshNode();
}

// The setter builds name and channel from its own type word and the given index. Name and type
// both hold "earlier" beforehand, so reusing either one would give something other than
// "gentable-99".
TEST (TableDefaults, GenTableNameAndChannelIgnoreWhatTheNodeHeld)
{
    auto node = fresh();
    node.setProperty (Ids::name, "earlier", nullptr);
    node.setProperty (Ids::type, "earlier", nullptr);
    setGenTableDefaults (node, -99);

    expectRows (node, { { Ids::name, "gentable-99" }, { Ids::channel, "gentable-99" }, { Ids::type, "gentable" } });
}

// Both nodes start from fresh (5) and differ just in type, so a difference left afterwards would
// come from the old type leaking through.
TEST (TableDefaults, FftDisplayNodeBecomesTheSameSignalDisplay)
{
    auto signalDisplay = fresh (5);
    signalDisplay.setProperty (Ids::type, "signaldisplay", nullptr);
    setSignalDisplayDefaults (signalDisplay, 5);

    auto fftDisplay = fresh (5);
    fftDisplay.setProperty (Ids::type, "fftdisplay", nullptr);
    setSignalDisplayDefaults (fftDisplay, 5);

    // Equivalence alone would also hold if both nodes were wrong in the same way, so type and
    // channel are checked against fixed texts first.
    expectRows (fftDisplay, { { Ids::type, "signaldisplay" }, { Ids::channel, "signaldisplay5" } });
    EXPECT_TRUE (fftDisplay.isEquivalentTo (signalDisplay));
}

// Running the setter again must bring a changed default back: width goes from 300 to 512 and then
// to 300 again.
TEST (TableDefaults, RewritingADefaultKeepsItsPlace)
{
    auto node = fresh();
    setGenTableDefaults (node, 1);
    // A plain assignment would be another handle to the same node and would follow the edits
    // below, so the comparison needs a deep copy.
    const auto before = node.createCopy();

    node.setProperty (Ids::width, 512, nullptr);
    setGenTableDefaults (node, 1);

    EXPECT_TRUE (node.isEquivalentTo (before));
}

// setGenTableDefaults writes active itself but leaves automatable alone, so the value seen here is
// the integer 0 from the common defaults.
TEST (TableDefaultsThroughParser, GenTableKeepsTheCommonIntegerAutomatable)
{
    const auto node = parsed ("gentable", 3);

    expectRows (node,
                {
                    { Ids::name, "gentable3" },
                    { Ids::channel, "gentable3" },
                    { Ids::active, 0 },
                    { Ids::automatable, 0 },
                    { Ids::lineNumber, 3 },
                });

    // Rewritten common defaults keep their early places.
    EXPECT_EQ (positionOf (node, Ids::active), commonActivePosition);
    EXPECT_EQ (positionOf (node, Ids::automatable), commonAutomatablePosition);
}

// A plain juce::var comparison treats the integer 0 and 0.0 as equal, so the check uses the
// description "double 0", which names the kind. The place stays the common one, since setProperty
// on an existing name replaces the value without moving it.
TEST (TableDefaultsThroughParser, ViewsReplaceTheCommonAutomatableWithADouble)
{
    for (const auto* line : { "soundfiler", "signaldisplay", "fftdisplay", "keyboard", "keyboarddisplay" })
    {
        SCOPED_TRACE (line);
        const auto node = parsed (line, 1);
        EXPECT_EQ (describeProperty (node, Ids::automatable), "double 0");
        EXPECT_EQ (positionOf (node, Ids::automatable), commonAutomatablePosition);
    }
}

// A bare soundfiler line leaves channel present but void, which reserves its place in the node for
// a channel identifier to fill.
TEST (TableDefaultsThroughParser, SoundfilerChannelIsVoidUntilTheLineGivesOne)
{
    const auto bare = parsed ("soundfiler", 4);
    ASSERT_TRUE (bare.hasProperty (Ids::channel));
    EXPECT_EQ (describeProperty (bare, Ids::channel), "void");

    // A single channel name is stored as a one-item array, not as a plain string. The third number
    // of bounds replaces the default width of 300 with 200.
    const auto named = parsed ("soundfiler bounds(0, 0, 200, 100) channel(\"sample\")", 4);
    EXPECT_EQ (describeProperty (named, Ids::channel), describe (arrayOf ({ "sample" })));
    EXPECT_EQ (positionOf (named, Ids::channel), positionOf (bare, Ids::channel));
    EXPECT_EQ ((int) named.getProperty (Ids::width), 200);
}

// Both lines are parsed with index 5, because name and channel contain the index and the nodes
// could not be equivalent otherwise.
TEST (TableDefaultsThroughParser, FftDisplayLineGivesTheSignalDisplayNode)
{
    const auto fft = parsed ("fftdisplay", 5);

    expectRows (fft,
                {
                    { Ids::type, "signaldisplay" },
                    { Ids::name, "signaldisplay5" },
                    { Ids::channel, "signaldisplay5" },
                    { Ids::displayType, "spectroscope" },
                    { Ids::signalVariable, arrayOf ({ "" }) },
                });
    EXPECT_TRUE (fft.isEquivalentTo (parsed ("signaldisplay", 5)));
}

// The first word of the line decides the flag that the lambdas in viewCases() set by hand. Empty
// braces in a row mean that the property exists and is void; on the playing keyboard it must be
// missing altogether.
TEST (TableDefaultsThroughParser, KeyboardWordsSelectTheDisplayFlag)
{
    const auto display = parsed ("keyboarddisplay", 2);
    const auto playing = parsed ("keyboard", 2);

    expectRows (display, { { Ids::type, "keyboarddisplay" }, { Ids::name, "keyboarddisplay2" }, { Ids::channel, "keyboarddisplay2" }, { Ids::keyPressed, {} }, { Ids::keyReleased, {} } });
    expectRows (playing, { { Ids::type, "keyboard" }, { Ids::name, "keyboard2" }, { Ids::channel, "keyboard2" } });
    EXPECT_FALSE (playing.hasProperty (Ids::keyPressed));
    EXPECT_FALSE (playing.hasProperty (Ids::keyReleased));
}

// drawMode(2) turns the default -1 into 2 at the same position. The unchanged property count shows
// that nothing was appended, and ampRange stands for the defaults that the line does not mention.
TEST (TableDefaultsThroughParser, LineIdentifierReplacesADefaultInPlace)
{
    const auto plain = parsed ("gentable", 1);
    const auto declared = parsed ("gentable drawMode(2)", 1);

    EXPECT_EQ ((double) declared.getProperty (Ids::drawMode), 2.0);
    EXPECT_EQ (positionOf (declared, Ids::drawMode), positionOf (plain, Ids::drawMode));
    EXPECT_EQ (declared.getNumProperties(), plain.getNumProperties());
    EXPECT_EQ (describeProperty (declared, Ids::ampRange), describeProperty (plain, Ids::ampRange));
}
