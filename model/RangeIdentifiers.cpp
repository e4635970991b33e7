#include "RangeIdentifiers.h"

#include "IdentifierArguments.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

#include <cmath>

using IdentifierArguments::argument;
using IdentifierArguments::integerOf;
using IdentifierArguments::numberOf;

namespace
{
/** Arguments and list parts beyond this many are ignored: a line of text cannot ask for
    unbounded arrays.
*/
constexpr int maxListedArguments = 4096;

/** The most decimal places an XY pad axis may ask for: more than a double can show. */
constexpr int maxAxisDecimalPlaces = 20;

int listedCount (const juce::StringArray& args)
{
    return juce::jmin (args.size(), maxListedArguments);
}

/** The number of an argument without rounding to single precision. */
double fullNumberOf (const juce::String& text)
{
    return IdentifierArguments::parseLeadingDouble (text);
}

void setNumber (juce::ValueTree widgetTree, const juce::Identifier& name, double value)
{
    setWidgetProperty (widgetTree, name, juce::var (value));
}

/** The text split at every ":", empty parts included ("0.2:" gives "0.2" and ""). */
juce::StringArray splitAtColons (const juce::String& text)
{
    juce::StringArray parts;
    auto rest = text;

    for (int colon = rest.indexOfChar (':'); colon >= 0 && parts.size() < maxListedArguments; colon = rest.indexOfChar (':'))
    {
        parts.add (rest.substring (0, colon));
        rest = rest.substring (colon + 1);
    }

    parts.add (rest);
    return parts;
}

juce::var elementOf (const juce::var& array, int index)
{
    if (const auto* elements = array.getArray())
        if (juce::isPositiveAndBelow (index, elements->size()))
            return elements->getReference (index);

    return {};
}

void setSliderRange (const juce::StringArray& args, juce::ValueTree widgetTree)
{
    const auto min = fullNumberOf (argument (args, 1));
    const auto max = fullNumberOf (argument (args, 2));
    const auto third = argument (args, 3);

    setNumber (widgetTree, VelmoraIds::min, min);
    setNumber (widgetTree, VelmoraIds::max, max);

    if (! third.containsChar (':'))
    {
        setNumber (widgetTree, VelmoraIds::value, numberOf (third));
    }
    else
    {
        const auto parts = splitAtColons (third);

        if (parts.size() == 2)
        {
            setNumber (widgetTree, VelmoraIds::minValue, numberOf (parts[0]));
            setNumber (widgetTree, VelmoraIds::maxValue, numberOf (parts[1]));
        }
    }

    if (args.size() >= 4)
        setNumber (widgetTree, VelmoraIds::sliderSkew, numberOf (argument (args, 4)));

    if (args.size() >= 5)
        setNumber (widgetTree, VelmoraIds::increment, numberOf (argument (args, 5)));

    const auto decimalPlaces = args.size() >= 5 ? getNumberOfDecimalPlaces (argument (args, 5).trim()) : 2;
    setWidgetProperty (widgetTree, VelmoraIds::decimalplaces, juce::var (decimalPlaces));
    setNumber (widgetTree, VelmoraIds::range, max - min);
}

/** The XY pad's range along one axis; its span is taken from the arguments stripped of
    parentheses and computed in single precision.
*/
void setAxisRange (const juce::StringArray& args, juce::ValueTree widgetTree,
                   const juce::Identifier& minName, const juce::Identifier& maxName,
                   const juce::Identifier& valueName, const juce::Identifier& spanName,
                   bool stripParentheses)
{
    setNumber (widgetTree, minName, fullNumberOf (argument (args, 1)));
    setNumber (widgetTree, maxName, fullNumberOf (argument (args, 2)));
    setNumber (widgetTree, valueName, fullNumberOf (argument (args, 3)));

    auto spanEnd = [stripParentheses] (const juce::String& text)
    {
        return (float) numberOf (stripParentheses ? text.removeCharacters ("()") : text);
    };

    const float span = spanEnd (argument (args, 2)) - spanEnd (argument (args, 1));
    setNumber (widgetTree, spanName, (double) span);
    // Readers turn the count into an int and a width of text: a count written as 1e11 or -5 would
    // overflow the one and mean nothing for the other.
    setNumber (widgetTree, VelmoraIds::decimalplaces, juce::jlimit (0.0, (double) maxAxisDecimalPlaces, numberOf (argument (args, 4))));
}
} // namespace

void setRangeProperties (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier)
{
    if (args.size() < 3)
        return;

    if (identifier == "range")
        setSliderRange (args, widgetTree);
    else if (identifier == "rangeX")
        setAxisRange (args, widgetTree, VelmoraIds::minxX, VelmoraIds::maxX, VelmoraIds::valueX, VelmoraIds::rangeX, true);
    else if (identifier == "rangeY")
        setAxisRange (args, widgetTree, VelmoraIds::minY, VelmoraIds::maxY, VelmoraIds::valueY, VelmoraIds::rangeY, false);
}

int getNumberOfDecimalPlaces (const juce::String& text)
{
    // Counted in single precision, as the increment itself is stored; a float's fraction runs out
    // of digits after a few dozen steps, and the cap ends the count long before that.
    const float x = std::fabs ((float) IdentifierArguments::parseLeadingDouble (text));
    float fraction = x - std::trunc (x);
    int places = 0;

    while (std::fabs (fraction) >= 1.0e-7f && places < maxDecimalPlacesFromIncrement)
    {
        fraction = fraction * 10.0f;
        ++places;
        fraction = fraction - std::trunc (fraction);
    }

    // The digits written after the point within the first ten characters bound the count, so
    // 0.50 gives 1 but 0.010 gives 3 as written. A point beyond those characters sets no bound.
    const auto point = text.indexOfChar ('.');

    if (point >= 0 && point < 10)
        places = juce::jmin (places, juce::jmin (text.length(), 10) - point - 1);

    return places;
}

void setAmpRangeProperties (juce::StringArray args, juce::ValueTree widgetTree)
{
    if (args.size() < 3)
        return;

    const auto current = getWidgetProperty (widgetTree, VelmoraIds::ampRange);
    juce::Array<juce::var> elements;

    // An existing range of three or more elements is edited element by element (further
    // arguments extend it); anything else is replaced by the arguments.
    if (const auto* existing = current.getArray(); existing != nullptr && existing->size() >= 3)
        elements = *existing;

    for (int i = 0; i < listedCount (args); ++i)
    {
        const juce::var number (numberOf (args[i]));

        if (i < elements.size())
            elements.set (i, number);
        else
            elements.add (number);
    }

    const juce::var ampRange (elements);
    setWidgetProperty (widgetTree, VelmoraIds::ampRange, ampRange);
    setWidgetProperty (widgetTree, VelmoraIds::amprange_min, elementOf (ampRange, 0));
    setWidgetProperty (widgetTree, VelmoraIds::amprange_max, elementOf (ampRange, 1));
    setWidgetProperty (widgetTree, VelmoraIds::amprange_tablenumber, elementOf (ampRange, 2));

    if (elements.size() == 4)
        setWidgetProperty (widgetTree, VelmoraIds::amprange_quantise, elementOf (ampRange, 3));
}

void setBoundsProperties (juce::StringArray args, juce::ValueTree widgetTree)
{
    if (args.size() < 4)
        return;

    setNumber (widgetTree, VelmoraIds::left, numberOf (args[0]));
    setNumber (widgetTree, VelmoraIds::top, numberOf (args[1]));
    setNumber (widgetTree, VelmoraIds::width, numberOf (args[2]));
    setNumber (widgetTree, VelmoraIds::height, numberOf (args[3]));
}

void setScrubberPosition (juce::StringArray args, juce::ValueTree widgetTree)
{
    juce::Array<juce::var> position{ juce::var (integerOf (argument (args, 1))) };

    for (int i = 1; i < listedCount (args); ++i)
        position.add (fullNumberOf (args[i]));

    const juce::var positionValue (position);
    setWidgetProperty (widgetTree, VelmoraIds::scrubberPosition, positionValue);

    if (getWidgetStringProperty (widgetTree, VelmoraIds::type) != VelmoraTypes::gentable)
        return;

    setWidgetProperty (widgetTree, VelmoraIds::scrubberposition_sample, elementOf (positionValue, 0));

    if (args.size() >= 2)
        setWidgetProperty (widgetTree, VelmoraIds::scrubberposition_table, elementOf (positionValue, 1));
}

void setKeyPressed (juce::StringArray args, juce::ValueTree widgetTree)
{
    juce::Array<juce::var> keys;

    for (int i = 0; i < listedCount (args); ++i)
        keys.add (integerOf (args[i]));

    if (keys.isEmpty())
        keys.add (0);

    setWidgetProperty (widgetTree, VelmoraIds::keyPressed, juce::var (keys));
}

void setTableNumbers (juce::StringArray args, juce::ValueTree widgetTree)
{
    juce::Array<juce::var> numbers, configuration;

    for (int i = 0; i < listedCount (args) && numbers.size() < maxListedArguments; ++i)
    {
        const auto& arg = args[i];

        if (arg.containsChar (':'))
        {
            // "2:3" draws tables 2 and 3 in one group; the parts stay texts as written.
            juce::Array<juce::var> group;

            for (const auto& part : splitAtColons (arg))
            {
                if (numbers.size() >= maxListedArguments)
                    break;

                numbers.add (part);
                group.add (part);
            }

            configuration.add (juce::var (group));
        }
        else
        {
            const juce::var number (numberOf (arg));
            numbers.add (number);
            configuration.add (number);
        }
    }

    setWidgetProperty (widgetTree, VelmoraIds::tableConfig, juce::var (configuration));
    setWidgetProperty (widgetTree, VelmoraIds::tableNumber, juce::var (numbers));
}

void setMatrixSize (juce::StringArray args, juce::ValueTree widgetTree)
{
    setWidgetNumberProperty (widgetTree, VelmoraIds::matrixRows, (float) integerOf (argument (args, 1)));
    setWidgetNumberProperty (widgetTree, VelmoraIds::matrixCols, (float) integerOf (argument (args, 2)));
}
