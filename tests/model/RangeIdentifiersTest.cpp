/*
 * Feeds argument lists to the functions that turn widget identifiers such as range, ampRange or
 * tableNumber into typed properties of a juce::ValueTree, and checks the value, the kind and often
 * the write order of what they store. The fixture tests call one setter at a time on a fresh node
 * while a recorder collects the names of changed properties. The RangeIdentifiersInDeclarations
 * tests instead send text through applyIdentifiers or parseWidgetDeclaration, or feed scrambled
 * argument lists to the setters in turn. Several setters write the same decimalplaces property, so
 * its value and kind depend on which one ran last.
 */
#include "model/IdentifierDispatch.h"
#include "model/RangeIdentifiers.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

#include "ChangeRecorder.h"
#include "PropertyKindDescription.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using PropertyKindDescription::arrayOf;
using PropertyKindDescription::describe;
using PropertyKindDescription::propertyNames;

namespace
{
// Gives the double that results when a number passes through single precision. EXPECT_EQ compares
// doubles exactly, and single (0.01) is about 0.00999999978, so a plain 0.01 would not match.
// Values such as 0.5 are exact in both precisions and need no wrapping.
double single (double value)
{
    return (double) (float) value;
}
} // namespace

// GoogleTest builds a new fixture object for each TEST_F, so every one of these tests starts with
// a node without properties and an empty list of recorded changes.
class RangeIdentifiersTest : public ::testing::Test
{
protected:
    // A property that is absent reads as a void var, which converts to 0.0. An expected zero
    // therefore does not prove that the property was written; the name list or hasProperty has to
    // show that.
    juce::var property (const juce::Identifier& name) const { return node.getProperty (name); }

    // Must stay declared before the recorder: members are initialised in declaration order, and
    // the recorder is constructed from this node.
    juce::ValueTree node{ "WidgetFromLine_1" };
    ChangeRecorder recorder{ node };
};

//==============================================================================
TEST_F (RangeIdentifiersTest, SliderRangeWritesEveryPropertyInOrder)
{
    // The leading blanks are what remains when a declaration is split at its commas, so the
    // numbers have to be read in spite of them.
    setRangeProperties ({ "0", " 1", " 0.5", " 1", " 0.01" }, node, "range");

    // The order is part of the expectation: a ValueTree keeps properties in the order of their
    // first write, and here the two derived ones, decimalplaces and range, come last.
    EXPECT_EQ (propertyNames (node), juce::StringArray ({ "min", "max", "value", "sliderSkew", "increment", "decimalplaces", "range" }));
    EXPECT_EQ ((double) property (VelmoraIds::min), 0.0);
    EXPECT_EQ ((double) property (VelmoraIds::max), 1.0);
    EXPECT_EQ ((double) property (VelmoraIds::value), 0.5);
    EXPECT_EQ ((double) property (VelmoraIds::sliderSkew), 1.0);
    // The increment goes through single precision, unlike min and max, so it is compared with the
    // narrowed number.
    EXPECT_EQ ((double) property (VelmoraIds::increment), single (0.01));
    // For a slider the count is an integer derived from the increment's text: "0.01" has two
    // digits after the point. The XY pad tests below expect a double in the same property.
    EXPECT_TRUE (property (VelmoraIds::decimalplaces).isInt());
    EXPECT_EQ ((int) property (VelmoraIds::decimalplaces), 2);
    EXPECT_TRUE (property (VelmoraIds::range).isDouble());
    EXPECT_EQ ((double) property (VelmoraIds::range), 1.0);
}

TEST_F (RangeIdentifiersTest, SliderRangeKeepsMinAndMaxAtFullPrecision)
{
    // The numbers 0.1, 0.7 and 0.3 have no exact binary form, so they reveal which properties were
    // narrowed. The bounds and their difference stay in double precision, while value and
    // sliderSkew do not.
    setRangeProperties ({ "0.1", "0.7", "0.3", "0.5" }, node, "range");

    EXPECT_EQ ((double) property (VelmoraIds::min), 0.1);
    EXPECT_EQ ((double) property (VelmoraIds::max), 0.7);
    EXPECT_EQ ((double) property (VelmoraIds::range), 0.7 - 0.1);
    EXPECT_EQ ((double) property (VelmoraIds::value), single (0.3));
    EXPECT_EQ ((double) property (VelmoraIds::sliderSkew), single (0.5));
    // With only four arguments there is no increment to store, yet decimalplaces is still written,
    // with 2 as its fallback.
    EXPECT_FALSE (node.hasProperty (VelmoraIds::increment));
    EXPECT_EQ ((int) property (VelmoraIds::decimalplaces), 2);
}

TEST_F (RangeIdentifiersTest, RangeSliderValuesSplitAtTheColon)
{
    // A colon in the third argument marks a slider with two thumbs: " 0.2:0.8 " becomes minValue
    // 0.2 and maxValue 0.8, and the single value property stays absent.
    setRangeProperties ({ "0", "1", " 0.2:0.8 " }, node, "range");

    EXPECT_FALSE (node.hasProperty (VelmoraIds::value));
    EXPECT_EQ ((double) property (VelmoraIds::minValue), single (0.2));
    EXPECT_EQ ((double) property (VelmoraIds::maxValue), single (0.8));
    EXPECT_EQ ((int) property (VelmoraIds::decimalplaces), 2);
    EXPECT_EQ ((double) property (VelmoraIds::range), 1.0);
}

TEST_F (RangeIdentifiersTest, ColonValueWithOtherThanTwoPartsWritesNoValue)
{
    // Two parts are needed, but they may be empty. "0.2:0.5:0.8" has three parts and writes
    // neither thumb, whereas ":" and "0.2:" have two and write both properties.
    for (auto* third : { "0.2:0.5:0.8", ":", "0.2:" })
    {
        juce::ValueTree fresh ("WidgetFromLine_2");
        setRangeProperties ({ "0", "2", third }, fresh, "range");

        EXPECT_FALSE (fresh.hasProperty (VelmoraIds::value)) << third;
        // An unusable third argument does not stop the rest: the span is still stored as 2 - 0.
        EXPECT_EQ ((double) fresh.getProperty (VelmoraIds::range), 2.0) << third;

        // Each text holds at least one colon, so equal first and last positions mean exactly one
        // colon and thus two parts. Without any colon both searches would give -1 and also compare
        // equal.
        const bool twoParts = juce::String (third).indexOfChar (':') == juce::String (third).lastIndexOfChar (':');
        EXPECT_EQ (fresh.hasProperty (VelmoraIds::minValue), twoParts) << third;
    }
}

TEST_F (RangeIdentifiersTest, TooFewArgumentsOrAnotherIdentifierChangeNothing)
{
    // The first three calls fall short of the three arguments a range needs. The last two have
    // enough, but the name must match exactly: "Range" differs in case, and "ampRange" has its own
    // setter.
    setRangeProperties ({ "0", "1" }, node, "range");
    setRangeProperties ({ "0", "1" }, node, "rangeX");
    setRangeProperties ({}, node, "rangeY");
    setRangeProperties ({ "0", "1", "0.5" }, node, "Range");
    setRangeProperties ({ "0", "1", "0.5" }, node, "ampRange");

    // An empty node shows that nothing remained, and the empty change list shows that nothing was
    // written in between either.
    EXPECT_EQ (node.getNumProperties(), 0);
    EXPECT_TRUE (recorder.changes.isEmpty());
}

TEST_F (RangeIdentifiersTest, RewritingTheSameRangeNotifiesNobody)
{
    setRangeProperties ({ "0", "1", "0.5", "1", "0.01" }, node, "range");
    // The first call fills the node and is recorded; clearing the list leaves only what the
    // repeated call causes.
    recorder.changes.clear();

    setRangeProperties ({ "0", "1", "0.5", "1", "0.01" }, node, "range");
    EXPECT_TRUE (recorder.changes.isEmpty());

    // Only the third argument differs. The derived decimalplaces and range come out as before, so
    // they must not be reported along with value.
    setRangeProperties ({ "0", "1", "0.25", "1", "0.01" }, node, "range");
    EXPECT_EQ (recorder.changes, juce::StringArray ({ "value" }));
}

//==============================================================================
TEST (NumberOfDecimalPlaces, CountsTheIncrementsDigits)
{
    struct Case
    {
        const char* text;
        int expected;
    };

    // The decimal rows agree with taking the smaller of two counts: the digits after the point
    // within the first ten characters, and a count made on the single-precision value. "0.010"
    // keeps its written 3, but "0.50" gives 1 because 0.5 needs one place. "0.123456789123" is cut
    // to "0.12345678" and gives 8, while ".123456789012" has room for 9. Text that is no finite
    // number gives 0.
    const Case cases[] = {
        { "0.01", 2 },
        { "0.010", 3 },
        { "0.50", 1 },
        { "0.5", 1 },
        { "0.001", 3 },
        { "1", 0 },
        { "10", 0 },
        { "100.05", 2 },
        { "0.123456789123", 8 },
        { ".123456789012", 9 },
        { "-0.25", 2 },
        { "0.1", 1 },
        { "2.5", 1 },
        { "0000000000.25", 2 }, // the point lies beyond the first ten characters: no bound from the text
        { "0.00000000001", 0 }, // below what single precision counts
        { "16777217.5", 0 },    // too large for a fraction in single precision
        { "abc", 0 },
        { "", 0 },
        { "inf", 0 },
        { "nan", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getNumberOfDecimalPlaces (c.text), c.expected) << c.text;
}

// The loop checks only the limits, since the exact count for these forms depends on rounding in
// single precision. At least one place must survive, or a small increment would be shown as a
// whole number.
TEST (NumberOfDecimalPlaces, ExponentFormsAreCapped)
{
    // Without a point to bound it, the single-precision count of 0.001 runs to a few dozen.
    for (auto* text : { "1e-3", "1E-4", "5e-7", "3.5e-1" })
    {
        const auto places = getNumberOfDecimalPlaces (text);
        EXPECT_GE (places, 1) << text;
        EXPECT_LE (places, maxDecimalPlacesFromIncrement) << text;
    }

    // "1e-3" reaches the cap, whereas "2.5e-2", which is 0.025, gets its natural three places
    // although only one digit follows the point before the exponent. "1e5" is whole and needs
    // none.
    EXPECT_EQ (getNumberOfDecimalPlaces ("1e-3"), maxDecimalPlacesFromIncrement);
    EXPECT_EQ (getNumberOfDecimalPlaces ("2.5e-2"), 3);
    EXPECT_EQ (getNumberOfDecimalPlaces ("1e5"), 0);
}

TEST_F (RangeIdentifiersTest, RangeDerivesDecimalPlacesFromTheTrimmedIncrement)
{
    // The blanks around the increment must not count as digits, so the result is 3, the same as
    // for a bare "0.010".
    setRangeProperties ({ "0", "100", "50", "1", "  0.010  " }, node, "range");
    EXPECT_EQ ((int) property (VelmoraIds::decimalplaces), 3);

    // A second call with a whole increment has to bring the count back from 3 to 0 rather than
    // keep the larger one.
    setRangeProperties ({ "0", "100", "50", "1", "1" }, node, "range");
    EXPECT_EQ ((int) property (VelmoraIds::decimalplaces), 0);
}

//==============================================================================
TEST_F (RangeIdentifiersTest, XYPadRangeX)
{
    // The axis form stores its span before decimalplaces, the reverse of the slider form. Its
    // count is a double, and is 0.0 when the fourth argument is missing.
    setRangeProperties ({ "0", " 10", " 5" }, node, "rangeX");

    EXPECT_EQ (propertyNames (node), juce::StringArray ({ "minxX", "maxX", "valueX", "rangeX", "decimalplaces" }));
    EXPECT_EQ ((double) property (VelmoraIds::minxX), 0.0);
    EXPECT_EQ ((double) property (VelmoraIds::maxX), 10.0);
    EXPECT_EQ ((double) property (VelmoraIds::valueX), 5.0);
    EXPECT_EQ ((double) property (VelmoraIds::rangeX), 10.0);
    EXPECT_TRUE (property (VelmoraIds::decimalplaces).isDouble());
    EXPECT_EQ ((double) property (VelmoraIds::decimalplaces), 0.0);

    // The fourth argument is the number of places itself, not an increment: "2" is stored as 2.0,
    // where a slider increment of "2" would have no decimals.
    setRangeProperties ({ "0", "10", "5", "2" }, node, "rangeX");
    EXPECT_TRUE (property (VelmoraIds::decimalplaces).isDouble());
    EXPECT_EQ ((double) property (VelmoraIds::decimalplaces), 2.0);
}

TEST_F (RangeIdentifiersTest, RangeXSpanIgnoresParenthesesAndIsSinglePrecision)
{
    // The minimum and the span read the same text differently. For the span the parentheses are
    // dropped, so it is 1 - (-1) = 2, although minxX itself is stored as 0.
    setRangeProperties ({ "(-1", "1)", "0" }, node, "rangeX");
    EXPECT_EQ ((double) property (VelmoraIds::minxX), 0.0); // "(" does not begin a number
    EXPECT_EQ ((double) property (VelmoraIds::maxX), 1.0);
    EXPECT_EQ ((double) property (VelmoraIds::rangeX), 2.0);

    // Min keeps full precision, but the span is subtracted in single precision and only then
    // widened, so 0.7 - 0.1 in doubles would not be equal to it.
    setRangeProperties ({ "0.1", "0.7", "0.3" }, node, "rangeX");
    EXPECT_EQ ((double) property (VelmoraIds::minxX), 0.1);
    EXPECT_EQ ((double) property (VelmoraIds::rangeX), (double) (0.7f - 0.1f));
}

TEST_F (RangeIdentifiersTest, AxisDecimalPlacesStayWithinWhatCanBeShown)
{
    // The count is held between 0 and 20: 1e11 is cut to 20 and -3 is raised to 0. 1e11 also lies
    // beyond the range of a 32-bit integer.
    setRangeProperties ({ "0", "1", "0.5", "1e11" }, node, "rangeX");
    EXPECT_EQ ((double) property (VelmoraIds::decimalplaces), 20.0);

    setRangeProperties ({ "0", "1", "0.5", "-3" }, node, "rangeY");
    EXPECT_EQ ((double) property (VelmoraIds::decimalplaces), 0.0);
}

TEST_F (RangeIdentifiersTest, XYPadRangeY)
{
    // Follows the same rules as rangeX: bounds and value in double precision, the span in single,
    // and the given count stored as a double.
    setRangeProperties ({ "0.1", "0.7", "0.3", "3" }, node, "rangeY");

    EXPECT_EQ (propertyNames (node), juce::StringArray ({ "minY", "maxY", "valueY", "rangeY", "decimalplaces" }));
    EXPECT_EQ ((double) property (VelmoraIds::minY), 0.1);
    EXPECT_EQ ((double) property (VelmoraIds::maxY), 0.7);
    EXPECT_EQ ((double) property (VelmoraIds::valueY), 0.3);
    EXPECT_EQ ((double) property (VelmoraIds::rangeY), (double) (0.7f - 0.1f));
    EXPECT_EQ ((double) property (VelmoraIds::decimalplaces), 3.0);
}

//==============================================================================
TEST_F (RangeIdentifiersTest, AmpRangeEditsAnExistingFourElementRange)
{
    // Seeds the four elements that the setter edits: minimum, maximum, table number and quantise
    // step.
    setWidgetProperty (node, VelmoraIds::ampRange, arrayOf ({ -1, 1, -1, 0.01 }));

    setAmpRangeProperties ({ "0", " 1", " 3", " 0.01" }, node);

    // describe shows the kind along with the value, so the seeded elements must have become
    // doubles. The quantise step now carries the single-precision form of 0.01.
    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ 0.0, 1.0, 3.0, single (0.01) })));
    EXPECT_EQ ((double) property (VelmoraIds::amprange_min), 0.0);
    EXPECT_EQ ((double) property (VelmoraIds::amprange_max), 1.0);
    EXPECT_EQ ((double) property (VelmoraIds::amprange_tablenumber), 3.0);
    EXPECT_EQ ((double) property (VelmoraIds::amprange_quantise), single (0.01));

    // Three arguments change the first three elements and keep the quantise step.
    setAmpRangeProperties ({ "-2", "2", "5" }, node);
    // The fourth element still holds the number from the previous call, which shows that the
    // existing array is edited rather than rebuilt from the three arguments.
    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ -2.0, 2.0, 5.0, single (0.01) })));
    EXPECT_EQ ((double) property (VelmoraIds::amprange_quantise), single (0.01));
}

TEST_F (RangeIdentifiersTest, AmpRangeOnANodeWithoutOne)
{
    // Without an existing array the arguments alone make up the range, so its length follows their
    // number: four here, three for the node below.
    setAmpRangeProperties ({ "0", "1", "3", "0.01" }, node);
    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ 0.0, 1.0, 3.0, single (0.01) })));
    EXPECT_EQ ((double) property (VelmoraIds::amprange_quantise), single (0.01));

    juce::ValueTree other ("WidgetFromLine_2");
    setAmpRangeProperties ({ "0", "1", "3" }, other);
    EXPECT_EQ (describe (other.getProperty (VelmoraIds::ampRange)), describe (arrayOf ({ 0.0, 1.0, 3.0 })));
    EXPECT_EQ ((double) other.getProperty (VelmoraIds::amprange_tablenumber), 3.0);
    // No quantise step was given and none could be kept, so the separate property stays absent
    // instead of being filled with a zero.
    EXPECT_FALSE (other.hasProperty (VelmoraIds::amprange_quantise));
}

TEST_F (RangeIdentifiersTest, AmpRangeOverThePlainIntegerDefaultStartsAfresh)
{
    // The common defaults hold the integer 0; it is no range element.
    setWidgetProperty (node, VelmoraIds::ampRange, 0);
    // Appending to a juce::var that holds a plain value turns that value into the first element.
    // Three elements starting at -1 show that the old 0 did not slip into the array that way.
    setAmpRangeProperties ({ "-1", "1", "2" }, node);

    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ -1.0, 1.0, 2.0 })));
    EXPECT_EQ ((double) property (VelmoraIds::amprange_min), -1.0);
    EXPECT_EQ ((double) property (VelmoraIds::amprange_max), 1.0);
    EXPECT_EQ ((double) property (VelmoraIds::amprange_tablenumber), 2.0);
    EXPECT_FALSE (node.hasProperty (VelmoraIds::amprange_quantise));
}

TEST_F (RangeIdentifiersTest, AmpRangeExtendsAThreeElementRange)
{
    // The stored range is one element short of the arguments, so the fourth has to be appended
    // rather than assigned to an existing index.
    setWidgetProperty (node, VelmoraIds::ampRange, arrayOf ({ 0, 1, 1 }));
    setAmpRangeProperties ({ "0", "1", "1", "0.5" }, node);

    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ 0.0, 1.0, 1.0, 0.5 })));
    EXPECT_EQ ((double) property (VelmoraIds::amprange_quantise), 0.5);
}

TEST_F (RangeIdentifiersTest, AmpRangeWithTooFewArgumentsChangesNothing)
{
    setWidgetProperty (node, VelmoraIds::ampRange, arrayOf ({ -1, 1, -1, 0.01 }));
    recorder.changes.clear();

    // Two arguments are below the minimum of three. Neither the array nor the separate amprange
    // properties may change, not even for the two numbers that were given.
    setAmpRangeProperties ({ "0", "1" }, node);

    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ -1, 1, -1, 0.01 })));
    EXPECT_FALSE (node.hasProperty (VelmoraIds::amprange_min));
    EXPECT_TRUE (recorder.changes.isEmpty());
}

TEST_F (RangeIdentifiersTest, AmpRangeLeavesCopiesOfTheNodeAlone)
{
    // A copied node shares its arrays with the original until one of them is written.
    setWidgetProperty (node, VelmoraIds::ampRange, arrayOf ({ -1, 1, -1, 0.01 }));
    // Taken before the edit, so that the old elements can be compared afterwards. Editing the
    // shared array in place would alter this copy as well.
    const auto copy = node.createCopy();

    setAmpRangeProperties ({ "0", "2", "4" }, node);

    EXPECT_EQ (describe (copy.getProperty (VelmoraIds::ampRange)), describe (arrayOf ({ -1, 1, -1, 0.01 })));
    // With three arguments the fourth element stays the seeded double 0.01 and is not narrowed.
    EXPECT_EQ (describe (property (VelmoraIds::ampRange)), describe (arrayOf ({ 0.0, 2.0, 4.0, 0.01 })));
    EXPECT_TRUE (recorder.changes.contains ("ampRange"));
}

//==============================================================================
TEST_F (RangeIdentifiersTest, BoundsNeedFourArguments)
{
    // Bounds are all or nothing: three numbers leave the node empty instead of setting only a part
    // of the rectangle.
    setBoundsProperties ({ "10", "20", "30" }, node);
    EXPECT_EQ (node.getNumProperties(), 0);

    // The fifth argument is ignored, and the fraction in 30.5 survives because bounds are stored
    // as doubles.
    setBoundsProperties ({ "10", " 20", " 30.5", " 40", " 99" }, node);
    EXPECT_EQ (recorder.changes, juce::StringArray ({ "left", "top", "width", "height" }));
    EXPECT_EQ ((double) property (VelmoraIds::left), 10.0);
    EXPECT_EQ ((double) property (VelmoraIds::top), 20.0);
    EXPECT_EQ ((double) property (VelmoraIds::width), 30.5);
    EXPECT_EQ ((double) property (VelmoraIds::height), 40.0);
    EXPECT_TRUE (property (VelmoraIds::left).isDouble());
}

//==============================================================================
TEST_F (RangeIdentifiersTest, ScrubberPositionOnAFunctionTable)
{
    // The type has to be set first, since the setter writes the two separate scrubber properties
    // for a gentable but not for the soundfiler further down.
    node.setProperty (VelmoraIds::type, VelmoraTypes::gentable, nullptr);

    setScrubberPosition ({ "1000", " 2" }, node);

    const auto position = property (VelmoraIds::scrubberPosition);
    // Stops the test here if the property is no array, because the lines below index into it.
    ASSERT_TRUE (position.isArray());
    ASSERT_EQ (position.size(), 2);
    // The two elements differ in kind: the sample position is an integer, the table number a
    // double.
    EXPECT_TRUE (position[0].isInt());
    EXPECT_EQ ((int) position[0], 1000);
    EXPECT_TRUE (position[1].isDouble());
    EXPECT_EQ ((double) position[1], 2.0);
    EXPECT_TRUE (property (VelmoraIds::scrubberposition_sample).isInt());
    EXPECT_EQ ((int) property (VelmoraIds::scrubberposition_sample), 1000);
    EXPECT_EQ ((double) property (VelmoraIds::scrubberposition_table), 2.0);
}

TEST_F (RangeIdentifiersTest, ScrubberPositionWithOneArgumentOrNone)
{
    node.setProperty (VelmoraIds::type, VelmoraTypes::gentable, nullptr);

    // One argument gives an array of one element, and no table property is made up for the missing
    // second.
    setScrubberPosition ({ "1000" }, node);
    EXPECT_EQ (describe (property (VelmoraIds::scrubberPosition)), describe (arrayOf ({ 1000 })));
    EXPECT_EQ ((int) property (VelmoraIds::scrubberposition_sample), 1000);
    EXPECT_FALSE (node.hasProperty (VelmoraIds::scrubberposition_table));

    // An empty list still leaves one element, 0, so code reading the first element finds a number.
    setScrubberPosition ({}, node);
    EXPECT_EQ (describe (property (VelmoraIds::scrubberPosition)), describe (arrayOf ({ 0 })));
}

TEST_F (RangeIdentifiersTest, ScrubberPositionOfOtherTypesWritesTheArrayOnly)
{
    node.setProperty (VelmoraIds::type, "soundfiler", nullptr);

    // The position is cut towards zero, from 12.9 to 12, while the second element keeps 0.1 in
    // double precision.
    setScrubberPosition ({ "12.9", "0.1" }, node);

    EXPECT_EQ (describe (property (VelmoraIds::scrubberPosition)), describe (arrayOf ({ 12, 0.1 })));
    EXPECT_FALSE (node.hasProperty (VelmoraIds::scrubberposition_sample));
    EXPECT_FALSE (node.hasProperty (VelmoraIds::scrubberposition_table));
}

//==============================================================================
TEST_F (RangeIdentifiersTest, KeyPressedReadsIntegers)
{
    setKeyPressed ({}, node);
    EXPECT_EQ (describe (property (VelmoraIds::keyPressed)), describe (arrayOf ({ 0 })));

    // Covers the conversions in one list: fractions are cut, so 64.9 gives 64, text gives 0, and
    // numbers beyond the int range stop at its ends instead of wrapping around.
    setKeyPressed ({ "60", " 64.9", " x", " 99999999999", "-99999999999" }, node);
    EXPECT_EQ (describe (property (VelmoraIds::keyPressed)), describe (arrayOf ({ 60, 64, 0, INT_MAX, INT_MIN })));
    EXPECT_TRUE (property (VelmoraIds::keyPressed)[0].isInt());
}

TEST_F (RangeIdentifiersTest, ArgumentListsFromTextAreBounded)
{
    juce::StringArray manyKeys;

    for (int i = 0; i < 10000; ++i)
        manyKeys.add (juce::String (i % 128));

    // Ten thousand keys are given and 4096 are kept, so a long line cannot grow the property
    // without limit.
    setKeyPressed (manyKeys, node);
    EXPECT_EQ (property (VelmoraIds::keyPressed).size(), 4096);

    // The limit must hold for the flattened parts, not only for the arguments: this is a single
    // argument that splits into more than 4096 parts.
    setTableNumbers ({ juce::String::repeatedString ("1:", 10000) }, node);
    EXPECT_EQ (property (VelmoraIds::tableNumber).size(), 4096);
}

//==============================================================================
TEST_F (RangeIdentifiersTest, TableNumbersWithAGroup)
{
    setTableNumbers ({ "1", "2:3", "4" }, node);

    EXPECT_EQ (propertyNames (node), juce::StringArray ({ "tableConfig", "tableNumber" }));
    // tableConfig keeps the grouping, so "2:3" becomes a nested array, while tableNumber lists the
    // same tables flat. Members of a group stay strings, and tables given alone become doubles.
    EXPECT_EQ (describe (property (VelmoraIds::tableConfig)), describe (arrayOf ({ single (1), arrayOf ({ "2", "3" }), single (4) })));
    EXPECT_EQ (describe (property (VelmoraIds::tableNumber)), describe (arrayOf ({ 1.0, "2", "3", 4.0 })));
    EXPECT_TRUE (property (VelmoraIds::tableNumber)[0].isDouble());
    EXPECT_TRUE (property (VelmoraIds::tableNumber)[1].isString());
}

TEST_F (RangeIdentifiersTest, TableNumbersWithoutArgumentsAreVoid)
{
    // Gives the properties a value first, so the empty call has something to replace. Both remain
    // on the node but turn void, which differs from being removed.
    setTableNumbers ({ "5" }, node);
    setTableNumbers ({}, node);

    EXPECT_TRUE (node.hasProperty (VelmoraIds::tableNumber));
    EXPECT_TRUE (property (VelmoraIds::tableNumber).isVoid());
    EXPECT_TRUE (property (VelmoraIds::tableConfig).isVoid());
}

//==============================================================================
TEST_F (RangeIdentifiersTest, MatrixSizeStoresNumbers)
{
    setMatrixSize ({ "8", " 16" }, node);
    EXPECT_TRUE (property (VelmoraIds::matrixRows).isDouble());
    EXPECT_EQ ((double) property (VelmoraIds::matrixRows), 8.0);
    EXPECT_EQ ((double) property (VelmoraIds::matrixCols), 16.0);

    // Sizes are cut to whole numbers but stored as doubles: 4.7 gives 4.0. The missing second
    // argument writes 0 over the earlier 16 instead of leaving it.
    setMatrixSize ({ "4.7" }, node);
    EXPECT_EQ ((double) property (VelmoraIds::matrixRows), 4.0);
    EXPECT_EQ ((double) property (VelmoraIds::matrixCols), 0.0);
}

//==============================================================================
TEST (RangeIdentifiersInDeclarations, SliderLineThroughTheDispatch)
{
    juce::ValueTree node ("WidgetFromLine_4");
    node.setProperty (VelmoraIds::type, VelmoraTypes::rslider, nullptr);

    // Takes the same setters through the text route: commas inside the parentheses separate
    // arguments, those outside separate identifiers. The increment 0.1 leads to one decimal place.
    applyIdentifiers (node, "rslider bounds(10, 20, 60, 60), range(0, 1000, 440, 0.5, 0.1), channel(\"freq\")");

    EXPECT_EQ ((double) node.getProperty (VelmoraIds::left), 10.0);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::height), 60.0);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::max), 1000.0);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::value), 440.0);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::sliderSkew), 0.5);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::increment), single (0.1));
    EXPECT_EQ ((int) node.getProperty (VelmoraIds::decimalplaces), 1);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::range), 1000.0);
}

TEST (RangeIdentifiersInDeclarations, LiveIdentifierTextChangesOnlyWhatItNames)
{
    juce::ValueTree node ("WidgetFromLine_5");
    node.setProperty (VelmoraIds::type, VelmoraTypes::hrange, nullptr);
    applyIdentifiers (node, "hrange bounds(0, 0, 200, 30), range(0, 1, 0.2:0.8, 1, 0.001)");

    // Created after the first line was applied, so it records only what the second text changes.
    ChangeRecorder recorder (node);
    applyIdentifiers (node, "range(0, 1, 0.25:0.8, 1, 0.001)");

    // The second text repeats every number except the lower thumb, which moves from 0.2 to 0.25.
    // Properties that come out equal stay silent.
    EXPECT_EQ (recorder.changes, juce::StringArray ({ "minValue" }));
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::minValue), single (0.25));
    EXPECT_EQ ((int) node.getProperty (VelmoraIds::decimalplaces), 3);
}

TEST (RangeIdentifiersInDeclarations, FunctionTableLineEditsItsDefaults)
{
    juce::ValueTree node ("WidgetFromLine_3");
    parseWidgetDeclaration (node, "gentable bounds(5, 5, 300, 200), tableNumber(1, 2:3), ampRange(0, 1, 2), scrubberPosition(100, 2)", 3);

    // The default range [-1, 1, -1, 0.01] keeps its quantise step.
    EXPECT_EQ (describe (node.getProperty (VelmoraIds::ampRange)), describe (arrayOf ({ 0.0, 1.0, 2.0, 0.01 })));
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::amprange_tablenumber), 2.0);
    // This step comes from the default array and is the plain double 0.01, whereas a step given as
    // an argument would have been narrowed.
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::amprange_quantise), 0.01);

    // Members of a group are stored as they were split, so the blank after the comma survives in "
    // 2".
    EXPECT_EQ (describe (node.getProperty (VelmoraIds::tableNumber)), describe (arrayOf ({ 1.0, " 2", "3" })));
    EXPECT_EQ (describe (node.getProperty (VelmoraIds::tableConfig)), describe (arrayOf ({ 1.0, arrayOf ({ " 2", "3" }) })));

    EXPECT_EQ (describe (node.getProperty (VelmoraIds::scrubberPosition)), describe (arrayOf ({ 100, 2.0 })));
    EXPECT_EQ ((int) node.getProperty (VelmoraIds::scrubberposition_sample), 100);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::scrubberposition_table), 2.0);
    EXPECT_EQ ((double) node.getProperty (VelmoraIds::width), 300.0);
}

TEST (RangeIdentifiersInDeclarations, XYPadAndMatrixLines)
{
    juce::ValueTree pad ("WidgetFromLine_6");
    pad.setProperty (VelmoraIds::type, VelmoraTypes::xypad, nullptr);
    applyIdentifiers (pad, "xypad rangeX(0, 1, 0.5), rangeY(20, 20000, 1000, 1)");

    EXPECT_EQ ((double) pad.getProperty (VelmoraIds::rangeX), 1.0);
    EXPECT_EQ ((double) pad.getProperty (VelmoraIds::rangeY), 19980.0);
    EXPECT_EQ ((double) pad.getProperty (VelmoraIds::valueY), 1000.0);
    // Both axes write this one property. rangeX left 0 because it had no fourth argument, then
    // rangeY, applied later, set it to 1.
    EXPECT_EQ ((double) pad.getProperty (VelmoraIds::decimalplaces), 1.0);

    juce::ValueTree sequencer ("WidgetFromLine_7");
    // No type is set on this node, so neither identifier depends on one.
    applyIdentifiers (sequencer, "matrixSize(8, 16), keyPressed(60, 62)");
    EXPECT_EQ ((double) sequencer.getProperty (VelmoraIds::matrixRows), 8.0);
    EXPECT_EQ ((double) sequencer.getProperty (VelmoraIds::matrixCols), 16.0);
    EXPECT_EQ (describe (sequencer.getProperty (VelmoraIds::keyPressed)), describe (arrayOf ({ 60, 62 })));
}

//==============================================================================
TEST (RangeIdentifiersInDeclarations, ScrambledArgumentsKeepEveryWrittenValueInShape)
{
    // Picks texts that are hard to read as numbers: empty parts, stray parentheses and colons,
    // exponents, and numbers too large for an int or, like 1e39, for single precision.
    const juce::StringArray fragments{ "", " ", "0", "-1", "1e-3", "1e39", "nan", "inf", "0.010", ":", "2:3", "(", ")",
                                       "99999999999", "x", ".", "12345678901.5", "-0.5" };
    // The fixed seed yields the same sequence on each run, so a failing round can be repeated.
    juce::Random random (1105);

    for (int round = 0; round < 2000; ++round)
    {
        juce::StringArray args;

        // Draws 0 to 7 arguments, each glued together from two fragments, such as "-1" and "2:3"
        // to "-12:3". Lists that are too short for some setters are thus covered too.
        for (int i = random.nextInt (8); --i >= 0;)
            args.add (fragments[random.nextInt (fragments.size())] + fragments[random.nextInt (fragments.size())]);

        juce::ValueTree node ("WidgetFromLine_1");
        node.setProperty (VelmoraIds::type, random.nextBool() ? VelmoraTypes::gentable : juce::String ("rslider"), nullptr);

        // Half of the rounds begin with a range of only two elements, so the ampRange setter also
        // has to extend an array that is shorter than its minimum.
        if (random.nextBool())
            node.setProperty (VelmoraIds::ampRange, arrayOf ({ -1, 1 }), nullptr);

        setRangeProperties (args, node, "range");

        // With fewer than three arguments nothing is written, so there is no count to look at.
        if (args.size() >= 3)
        {
            const auto fromIncrement = node.getProperty (VelmoraIds::decimalplaces);
            EXPECT_TRUE (fromIncrement.isInt());
            EXPECT_GE ((int) fromIncrement, 0) << args.joinIntoString ("|");
            EXPECT_LE ((int) fromIncrement, maxDecimalPlacesFromIncrement) << args.joinIntoString ("|");
        }

        // Runs after the checks on the slider form, because it replaces the integer in
        // decimalplaces with a double.
        setRangeProperties (args, node, "rangeX");

        if (args.size() >= 3)
        {
            const auto forAxis = node.getProperty (VelmoraIds::decimalplaces);
            EXPECT_TRUE (forAxis.isDouble());
            EXPECT_GE ((double) forAxis, 0.0) << args.joinIntoString ("|");
            EXPECT_LE ((double) forAxis, 20.0) << args.joinIntoString ("|");
        }

        setAmpRangeProperties (args, node);
        setBoundsProperties (args, node);
        setScrubberPosition (args, node);
        setKeyPressed (args, node);
        setTableNumbers (args, node);
        setMatrixSize (args, node);

        // These two hold at least one element whatever the list contains, even when it is empty.
        EXPECT_GE (node.getProperty (VelmoraIds::scrubberPosition).size(), 1);
        EXPECT_GE (node.getProperty (VelmoraIds::keyPressed).size(), 1);

        if (args.size() >= 3)
        {
            EXPECT_GE (node.getProperty (VelmoraIds::ampRange).size(), 3) << args.joinIntoString ("|");
            EXPECT_TRUE (node.hasProperty (VelmoraIds::amprange_tablenumber));
        }

        // Looks at what all the setters left behind. "nan", "inf" and 1e39, which overflows in
        // single precision, must not reach a property as a non-finite double. Numbers inside
        // arrays are not visited, since an array is no double itself.
        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto value = node.getProperty (node.getPropertyName (i));

            if (value.isDouble())
                EXPECT_TRUE (std::isfinite ((double) value)) << node.getPropertyName (i).toString() << " " << args.joinIntoString ("|");
        }
    }
}
