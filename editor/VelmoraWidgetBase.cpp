/*
 * Keeps a widget's component in step with its ValueTree node by comparing the node with cached
 * fields and applying what differs. loadCommonProperties has to run first, because it fills the
 * cache that updateCommonProperties compares against on later changes. Values flow from the node
 * through the cache to the component, except that a toFront request is written back to the node as
 * 0. The host serves restacking and the finer handling of bounds, and both check it for null.
 * Popup text stands apart: updateCommonProperties does not refresh it, so getCurrentPopupText has
 * to.
 */
#include "VelmoraWidgetBase.h"

#include "model/WidgetFiles.h"

#include "WidgetComponentHelpers.h"
#include "WidgetHost.h"
#include "model/VelmoraIdentifiers.h"
#include "model/TextFormatting.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

namespace
{
/** The value with exactly that many decimals, never in exponent form (0 decimals: a whole number). */
juce::String plainValueText (double value, int decimalPlaces)
{
    // The classic locale keeps the decimal point a full stop and adds no thousands separators,
    // whatever global locale is set: 1234.5 shown with 2 decimals is "1234.50".
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (juce::jlimit (0, maxFormattedDecimalPlaces, decimalPlaces)) << value;
    return stream.str();
}

int truncatedNumber (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    return truncateToInt (getWidgetNumberProperty (widgetTree, identifier));
}

/** The first count elements of an array property when it holds at least that many numbers. */
bool readNumbers (juce::ValueTree widgetTree, const juce::Identifier& identifier, int count, int* numbers)
{
    // The local var keeps the array alive while the loop reads through the pointer that getArray
    // gives.
    const auto property = getWidgetProperty (widgetTree, identifier);
    const auto* array = property.getArray();

    if (array == nullptr || array->size() < count)
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto& element = array->getReference (i);

        // Text is refused even when it reads as a number, so one such element fails the whole
        // read. A bool passes and counts as 0 or 1.
        if (! (element.isInt() || element.isInt64() || element.isDouble() || element.isBool()))
            return false;

        const auto number = (double) element;

        if (! std::isfinite (number))
            return false;

        // Earlier slots are already written when a later element fails, so a caller must not use
        // the numbers after a false return.
        numbers[i] = truncateToInt (number);
    }

    return true;
}

/** The list of a property: each element of an array of more than one, else its single text, then
    the first text once more.
*/
void collectList (juce::ValueTree widgetTree, const juce::Identifier& identifier, juce::StringArray& list)
{
    // Two elements "a" and "b" give a, b, a, and a single text "a" gives a, a, so at least two
    // entries are added. Entries are appended; collectChannelsAndTexts clears the lists first.
    const auto property = getWidgetProperty (widgetTree, identifier);

    if (const auto* array = property.getArray(); array != nullptr && array->size() > 1)
        for (const auto& element : *array)
            list.add (element.toString());
    else
        list.add (getWidgetStringProperty (widgetTree, identifier));

    list.add (getWidgetStringProperty (widgetTree, identifier));
}
} // namespace

VelmoraWidgetBase::VelmoraWidgetBase (WidgetHost* widgetHost)
    : host (widgetHost)
{
}

VelmoraWidgetBase::~VelmoraWidgetBase() = default;

void VelmoraWidgetBase::loadCommonProperties (juce::Component* component, juce::ValueTree widgetTree)
{
    jassert (component != nullptr);

    toFront = -99;
    csdFile = getWidgetStringProperty (widgetTree, VelmoraIds::csdfile);
    rotate = getWidgetNumberProperty (widgetTree, VelmoraIds::rotate);
    pivotX = truncatedNumber (widgetTree, VelmoraIds::pivotX);
    pivotY = truncatedNumber (widgetTree, VelmoraIds::pivotY);
    visible = truncatedNumber (widgetTree, VelmoraIds::visible);
    active = truncatedNumber (widgetTree, VelmoraIds::active);
    channel = getWidgetStringProperty (widgetTree, VelmoraIds::channel);
    file = getWidgetStringProperty (widgetTree, VelmoraIds::file);
    popupText = getWidgetStringProperty (widgetTree, VelmoraIds::popupText);

    // The bounds must be in place before updateCommonProperties runs: it skips bounds when called
    // from a constructor, and its rotation step works from the component's position.
    component->setBounds (getWidgetBounds (widgetTree));
    component->setName (getWidgetStringProperty (widgetTree, VelmoraIds::name));

    text = getWidgetStringProperty (widgetTree, VelmoraIds::text);
    // floatValue keeps the fraction that the integer value loses.
    floatValue = getWidgetNumberProperty (widgetTree, VelmoraIds::value);
    value = truncateToInt (floatValue);
    valueX = truncatedNumber (widgetTree, VelmoraIds::valueX);
    valueY = truncatedNumber (widgetTree, VelmoraIds::valueY);
    lineNumber = truncatedNumber (widgetTree, VelmoraIds::lineNumber);

    // The component carries its own copy of the line number, so code that holds just the
    // juce::Component can read it.
    component->getProperties().set (VelmoraIds::lineNumber, lineNumber);

    collectChannelsAndTexts (widgetTree);
    updateCommonProperties (component, widgetTree, true, {});
}

void VelmoraWidgetBase::updateCommonProperties (juce::Component* component, juce::ValueTree widgetTree,
                                                bool calledFromConstructor, const juce::Identifier& changedProperty)
{
    jassert (component != nullptr);

    // From a constructor each of these comparisons counts as a difference. The cache was just
    // filled from the same node, so without this the component would never receive its first
    // rotation, visibility or enablement.
    const auto differs = [&] (const juce::Identifier& identifier, float cached)
    { return calledFromConstructor || getWidgetNumberProperty (widgetTree, identifier) != cached; };

    if (! calledFromConstructor)
        applyBoundsChange (*component, widgetTree, changedProperty);

    if (differs (VelmoraIds::rotate, rotate))
    {
        rotate = getWidgetNumberProperty (widgetTree, VelmoraIds::rotate);
        applyRotation (*component, widgetTree);
    }

    if (differs (VelmoraIds::toFront, (float) toFront))
    {
        toFront = truncatedNumber (widgetTree, VelmoraIds::toFront);
        // Copies of a ValueTree share one node, so this write changes the widget's real node and
        // not a private copy. The cache keeps the number that was read before the reset.
        setWidgetNumberProperty (widgetTree, VelmoraIds::toFront, 0.0f);
        // Passing true also lets the component take the keyboard focus as it comes forward.
        component->toFront (true);
    }

    if (differs (VelmoraIds::visible, (float) visible))
    {
        visible = truncatedNumber (widgetTree, VelmoraIds::visible);
        // Only a truncated value of exactly 1 shows the widget; 0, 2 and negative numbers hide it.
        component->setVisible (visible == 1);
    }

    if (const auto newText = getWidgetStringProperty (widgetTree, VelmoraIds::text); calledFromConstructor || newText != text)
        text = newText;

    if (differs (VelmoraIds::active, (float) active))
    {
        active = truncatedNumber (widgetTree, VelmoraIds::active);

        // Types that handle their own activity still get the new cached value, but their
        // component's enabled state is left to them.
        if (! WidgetTypes::getTraits (getWidgetStringProperty (widgetTree, VelmoraIds::type)).handlesOwnActivity)
            component->setEnabled (active == 1);
    }

    if (differs (VelmoraIds::alpha, alpha))
    {
        alpha = getWidgetNumberProperty (widgetTree, VelmoraIds::alpha);
        component->setAlpha (alpha);
    }

    if (const auto newFile = getWidgetStringProperty (widgetTree, VelmoraIds::file); calledFromConstructor || newFile != file)
        file = newFile;

    // The constructor flag plays no part here: the cache starts empty, so a node that names no
    // widget causes no restacking. This comes after the toFront step, so when both change in one
    // call the move behind is applied last.
    if (const auto behind = getWidgetStringProperty (widgetTree, VelmoraIds::moveBehind); behind != moveBehind)
    {
        moveBehind = behind;
        applyMoveBehind (widgetTree);
    }

    // The lists are rebuilt on every call, whichever property changed, so they need no comparison
    // with the node.
    collectChannelsAndTexts (widgetTree);
}

void VelmoraWidgetBase::applyBoundsChange (juce::Component& component, juce::ValueTree widgetTree,
                                           const juce::Identifier& changedProperty)
{
    // Without a host, changedProperty is ignored: either all four bounds follow the node or none
    // do.
    if (host == nullptr)
    {
        if (truncatedNumber (widgetTree, VelmoraIds::allowBoundsUpdate) == 1)
            component.setBounds (getWidgetBounds (widgetTree));

        return;
    }

    // Instrument text can set these arrays to anything: a value that is not an array of enough
    // numbers falls back to the node's plain bounds rather than being read past its end.
    int numbers[4]{};

    if (changedProperty == VelmoraIds::bounds)
    {
        if (readNumbers (widgetTree, VelmoraIds::bounds, 4, numbers))
        {
            component.setBounds (limitWidgetBounds ({ numbers[0], numbers[1], numbers[2], numbers[3] }));
            return;
        }
    }
    else if (changedProperty == VelmoraIds::pos || changedProperty == VelmoraIds::position)
    {
        // Both identifiers lead to the position array. The zero width and height only complete the
        // rectangle for limitWidgetBounds, and the component keeps its present size.
        if (readNumbers (widgetTree, VelmoraIds::position, 2, numbers))
        {
            component.setTopLeftPosition (limitWidgetBounds ({ numbers[0], numbers[1], 0, 0 }).getPosition());
            return;
        }
    }
    else if (changedProperty == VelmoraIds::size)
    {
        if (readNumbers (widgetTree, VelmoraIds::size, 2, numbers))
        {
            // Negative sizes become 0 and large ones stop at maximumWidgetCoordinate, while the
            // top-left corner stays where it is.
            component.setSize (juce::jlimit (0, maximumWidgetCoordinate, numbers[0]), juce::jlimit (0, maximumWidgetCoordinate, numbers[1]));
            return;
        }
    }

    // Changes to other properties end here too, so a change of visibility, for example, also puts
    // the component back on its node's bounds.
    component.setBounds (getWidgetBounds (widgetTree));
}

void VelmoraWidgetBase::applyRotation (juce::Component& component, juce::ValueTree widgetTree)
{
    // The pivot is relative to the widget, while a component's transform works in its parent's
    // coordinates, so the position is added: a widget at x 100 with pivotX 10 turns about x 110.
    // The angle is in radians.
    const auto px = (float) component.getX() + getWidgetNumberProperty (widgetTree, VelmoraIds::pivotX);
    const auto py = (float) component.getY() + getWidgetNumberProperty (widgetTree, VelmoraIds::pivotY);
    component.setTransform (juce::AffineTransform::rotation (rotate, px, py));
}

void VelmoraWidgetBase::applyMoveBehind (juce::ValueTree widgetTree)
{
    if (host == nullptr)
        return;

    // The widget finds its own component by looking up its channel text as a component name.
    // Either lookup may give null, which placeBehind accepts by doing nothing.
    placeBehind (host->findWidgetComponent (getWidgetStringProperty (widgetTree, VelmoraIds::channel)),
                 host->findWidgetComponent (moveBehind));
}

void VelmoraWidgetBase::collectChannelsAndTexts (juce::ValueTree widgetTree)
{
    channels.clear();
    texts.clear();
    collectList (widgetTree, VelmoraIds::channel, channels);
    collectList (widgetTree, VelmoraIds::text, texts);
}

juce::String VelmoraWidgetBase::formatPopupText (double valueToShow, int decimalPlaces, const juce::String& label,
                                                 const juce::String& prefix, const juce::String& postfix)
{
    // This rewrites the cached text, not the node. If the node holds a typed backslash-n, the next
    // getCurrentPopupText sees a difference and restores the raw form, which is converted again
    // here.
    popupText = popupText.replace ("\\n", "\n");

    if (popupText.isNotEmpty())
        return popupText;

    // One affix is enough to select this form, and the label is then left out: prefix "$" with
    // value 5 and 0 decimals gives "$5".
    if (prefix.isNotEmpty() || postfix.isNotEmpty())
        return prefix + plainValueText (valueToShow, decimalPlaces) + postfix;

    return label + ": " + formatValueText (valueToShow, decimalPlaces, {}, {});
}

// Brings the cache up to date before returning it. formatPopupText reads only the cache, so a
// popup text changed in the node reaches it through this call.
juce::String VelmoraWidgetBase::getCurrentPopupText (juce::ValueTree widgetTree)
{
    if (const auto current = getWidgetStringProperty (widgetTree, VelmoraIds::popupText); current != popupText)
        popupText = current;

    return popupText;
}

juce::String VelmoraWidgetBase::getCurrentText (juce::ValueTree widgetTree)
{
    if (const auto current = getWidgetStringProperty (widgetTree, VelmoraIds::text); current != text)
        text = current;

    return text;
}

juce::Identifier VelmoraWidgetBase::getImagePropertyForKind (const juce::String& kind)
{
    if (kind == "groupbox")
        return VelmoraIds::imggroupbox;
    if (kind == "buttonon")
        return VelmoraIds::imgbuttonon;
    if (kind == "buttonoff")
        return VelmoraIds::imgbuttonoff;
    if (kind == "buttonover")
        return VelmoraIds::imgbuttonover;
    // "sliderbg" also contains "slider", so it has to be tested first or backgrounds would get the
    // slider image. These two tests match part of the kind; the ones above need the exact word.
    if (kind.contains ("sliderbg"))
        return VelmoraIds::imgsliderbg;
    if (kind.contains ("slider"))
        return VelmoraIds::imgslider;

    return {};
}

void VelmoraWidgetBase::setImageFileProperties (juce::Component* component, juce::ValueTree widgetTree,
                                                const juce::String& kind)
{
    const auto property = getImagePropertyForKind (kind);

    if (component == nullptr || property.isNull())
        return;

    const auto imageName = getWidgetStringProperty (widgetTree, property);

    if (imageName.isEmpty())
        return;

    const auto imageFile = getWidgetFile (widgetTree, imageName);

    // The path is stored under the same identifier the node uses for the image name. An empty name
    // or unusable file leaves a path set earlier in place.
    if (isUsableWidgetFile (imageFile))
        component->getProperties().set (property, imageFile.getFullPathName());
}
