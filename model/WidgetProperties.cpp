/*
 * Reads and writes single properties of widget nodes, with every value stored as a juce::var.
 * Writes of general values go through writeWidgetProperty, which detaches arrays from the caller,
 * while text is stored directly. The text and number readers reduce an array to its first element,
 * so a list and a single value look alike to callers. The bounds functions build on the same
 * accessors and clamp what they read, and the lookups at the end return handles that share the
 * node found in the tree.
 */
#include "WidgetProperties.h"

#include "IdentifierArguments.h"

#include "VelmoraIdentifiers.h"

namespace
{
/** Element 0 of a non-empty array, else the value itself. */
juce::var firstElementOrValue (const juce::var& value)
{
    // An empty array falls through and is returned as it is, so callers test for that case before
    // converting the result.
    if (const auto* array = value.getArray())
        if (! array->isEmpty())
            return array->getReference (0);

    return value;
}
} // namespace

juce::var getWidgetProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    if (! widgetTree.isValid())
        return {};

    return widgetTree.getProperty (identifier);
}

void setWidgetProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier, const juce::var& value)
{
    writeWidgetProperty (widgetTree, identifier, value);
}

// Passes a null undo manager to setProperty, so these writes are never recorded as undoable steps.
void writeWidgetProperty (juce::ValueTree& widgetTree, const juce::Identifier& identifier, const juce::var& value)
{
    if (! widgetTree.isValid())
        return;

    if (const auto* array = value.getArray())
    {
        // A fresh list, so that neither the caller's list nor a shared one becomes the node's.
        juce::var stored;

        // An empty array appends nothing, so stored stays void and the property is set to void
        // rather than to an empty list.
        for (const auto& element : *array)
            stored.append (element);

        widgetTree.setProperty (identifier, stored, nullptr);
    }
    else
    {
        widgetTree.setProperty (identifier, value, nullptr);
    }
}

void setWidgetStringProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier, const juce::String& text)
{
    if (widgetTree.isValid())
        widgetTree.setProperty (identifier, text, nullptr);
}

// Widening keeps the float's own rounding: 0.1f is stored as roughly 0.100000001, not as the
// double 0.1.
void setWidgetNumberProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier, float value)
{
    setWidgetProperty (widgetTree, identifier, static_cast<double> (value));
}

juce::String getWidgetStringProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    const auto value = getWidgetProperty (widgetTree, identifier);

    // An empty array holds no text of its own; reading it as empty keeps arrays and texts alike.
    if (const auto* array = value.getArray())
        if (array->isEmpty())
            return {};

    return firstElementOrValue (value).toString();
}

float getWidgetNumberProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    return widgetNumberOf (getWidgetProperty (widgetTree, identifier));
}

// Takes the value instead of a node, so a caller already holding one gets the same conversion. For
// example, the list [0.25, 0.75] reads as 0.25.
float widgetNumberOf (const juce::var& value)
{
    if (const auto* array = value.getArray())
        if (array->isEmpty())
            return 0.0f;

    return static_cast<float> (static_cast<double> (firstElementOrValue (value)));
}

void setWidgetBounds (juce::ValueTree widgetTree, juce::Rectangle<int> bounds)
{
    setWidgetProperty (widgetTree, VelmoraIds::left, bounds.getX());
    setWidgetProperty (widgetTree, VelmoraIds::top, bounds.getY());
    setWidgetProperty (widgetTree, VelmoraIds::width, bounds.getWidth());
    setWidgetProperty (widgetTree, VelmoraIds::height, bounds.getHeight());
}

juce::Rectangle<int> getWidgetBounds (juce::ValueTree widgetTree)
{
    // Reads the whole value as a double, without the narrowing to float or the first-element rule
    // of getWidgetNumberProperty.
    const auto readInt = [&widgetTree] (const juce::Identifier& id)
    { return IdentifierArguments::truncateToInt (static_cast<double> (getWidgetProperty (widgetTree, id))); };

    return limitWidgetBounds ({ readInt (VelmoraIds::left), readInt (VelmoraIds::top), readInt (VelmoraIds::width), readInt (VelmoraIds::height) });
}

// The limit is 1048576, so a left of 2000000 becomes 1048576 and a width of -5 becomes 0. Position
// plus size then stays within 2097152, well inside an int.
juce::Rectangle<int> limitWidgetBounds (juce::Rectangle<int> bounds)
{
    // Beyond these the graphics code's own sums of position and size would overflow.
    constexpr int limit = maximumWidgetCoordinate;
    return { juce::jlimit (-limit, limit, bounds.getX()), juce::jlimit (-limit, limit, bounds.getY()),
             juce::jlimit (0, limit, bounds.getWidth()), juce::jlimit (0, limit, bounds.getHeight()) };
}

// The map is a snapshot: children added or channels renamed afterwards are not reflected. Its
// values are handles, so writes through them still reach the tree.
std::unordered_map<juce::String, juce::ValueTree> indexWidgetsByChannel (juce::ValueTree rootTree)
{
    std::unordered_map<juce::String, juce::ValueTree> index;
    index.reserve ((size_t) rootTree.getNumChildren());

    // emplace leaves an existing key alone, which is what makes the first child win. Children
    // without a channel share the empty key.
    for (const auto& child : rootTree)
        index.emplace (getWidgetStringProperty (child, VelmoraIds::channel), child);

    return index;
}

juce::ValueTree findWidgetTree (juce::ValueTree rootTree, const juce::String& key, bool byChannel)
{
    // Tested before the scan, so the first child is returned whatever its own name is, even if a
    // later child is named "form". With no children the search ends in the detached node.
    if (! byChannel && key == "form" && rootTree.getNumChildren() > 0)
        return rootTree.getChild (0);

    // The number of children is read again at each step, as a listener may change the tree.
    for (int i = 0; i < rootTree.getNumChildren(); ++i)
    {
        auto child = rootTree.getChild (i);

        if (byChannel)
        {
            const auto channel = getWidgetProperty (child, VelmoraIds::channel);

            if (const auto* array = channel.getArray())
            {
                if (! array->isEmpty() && array->getReference (0).toString() == key)
                    return child;
            }

            if (getWidgetStringProperty (child, VelmoraIds::channel) == key)
                return child;
        }
        else if (getWidgetProperty (child, VelmoraIds::name).toString() == key)
        {
            // Names are compared as the value's whole text, without the first-element rule used
            // for channels.
            return child;
        }
    }

    // The result is a valid tree, so isValid() does not reveal a failed search; writes to it
    // succeed but reach no widget.
    return juce::ValueTree ("empty");
}
