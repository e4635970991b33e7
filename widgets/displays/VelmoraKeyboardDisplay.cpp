#include "VelmoraKeyboardDisplay.h"

#include "KeyboardStyling.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

namespace
{
namespace Ids = VelmoraIds;

int truncated (juce::ValueTree tree, const juce::Identifier& identifier)
{
    return IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, identifier));
}
} // namespace

VelmoraKeyboardDisplay::VelmoraKeyboardDisplay (juce::ValueTree widgetTree, WidgetHost* owningHost)
    : VelmoraWidgetBase (owningHost)
    , widgetData (widgetTree)
{
    scrollbars = truncated (widgetTree, Ids::scrollbars);
    constructionKeyWidth = getWidgetNumberProperty (widgetTree, Ids::keyWidth);

    KeyboardStyling::applyOrientation (*this, widgetTree);

    setName (getWidgetStringProperty (widgetTree, Ids::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    setLowestVisibleKey (juce::jlimit (0, 127, truncated (widgetTree, Ids::value)));
    setOctaveForMiddleC (truncated (widgetTree, Ids::middleC));

    // A key narrower than a pixel would divide the keyboard's length by zero.
    setKeyWidth (juce::jmax (1.0f, constructionKeyWidth));
    setScrollButtonsVisible (scrollbars == 1);

    setColours (widgetData);
    updateShownNotes (widgetData);
}

VelmoraKeyboardDisplay::~VelmoraKeyboardDisplay()
{
    widgetData.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraKeyboardDisplay::create (WidgetHost& owningHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraKeyboardDisplay> (widgetTree, &owningHost);
}

void VelmoraKeyboardDisplay::setColours (juce::ValueTree tree)
{
    // The note names and the shadow keep the look-and-feel's colours.
    KeyboardStyling::applyKeyColours (*this, tree);
}

void VelmoraKeyboardDisplay::updateShownNotes (juce::ValueTree tree)
{
    const auto listed = getWidgetProperty (tree, Ids::keyPressed);

    // An empty list (which the node holds as no value) leaves the keys as they were: -1 is how
    // an instrument clears them. A fresh node thus lights nothing, rather than note 0.
    if (listed.isVoid() || listed.isUndefined())
        return;

    if (const auto* notes = listed.getArray())
    {
        if (notes->isEmpty())
            return;

        juce::Array<int> distinct;

        for (const auto& note : *notes)
            distinct.addIfNotAlreadyThere ((int) note);

        shownNotes = distinct;
    }
    else
    {
        shownNotes = { (int) listed };
    }

    refreshShownNotes();
}

void VelmoraKeyboardDisplay::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    KeyboardStyling::applyOrientation (*this, tree);
    setColours (tree);
    updateCommonProperties (this, tree, false, property);
    updateShownNotes (tree);
}
