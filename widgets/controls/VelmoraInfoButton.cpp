/*
 * Builds a clickable text button from a node and hands its target to the desktop. The constructor
 * copies the target, text, colours and images out of the node; later node changes arrive in
 * valueTreePropertyChanged, which refreshes colours and text but leaves the target as it was. A
 * click goes through getLaunchTarget, and an empty result ends it there.
 */
#include "VelmoraInfoButton.h"

#include "ButtonStyling.h"
#include "editor/WidgetHost.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/SystemOpener.h"
#include "widgets/WidgetColours.h"
#include "model/WidgetFiles.h"
#include "widgets/WidgetText.h"

namespace Ids = VelmoraIds;

VelmoraInfoButton::VelmoraInfoButton (juce::ValueTree widgetTree, WidgetHost* widgetHost, const juce::String& formStyle)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);
    setColours (widgetData);
    setButtonText (expandLineBreaks (VelmoraWidgetBase::text));
    target = getWidgetStringProperty (widgetData, Ids::file);

    setImageFileProperties (this, widgetData, "buttonon");
    setImageFileProperties (this, widgetData, "buttonoff");
    addListener (this);

    // A node that names state images does not get the flat look, even when its style is "flat".
    if (formStyle != "legacy" && getWidgetStringProperty (widgetData, Ids::style) == "flat" && ButtonStyling::namesNoStateImages (widgetData))
        setLookAndFeel (&flatLookAndFeel);
}

VelmoraInfoButton::~VelmoraInfoButton()
{
    removeListener (this);
    widgetData.removeListener (this);
    // The look-and-feel is a member and is destroyed before the Component base, so the button has
    // to let go of it first.
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraInfoButton::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraInfoButton> (widgetTree, &widgetHost, widgetHost.getFormStyle());
}

void VelmoraInfoButton::setColours (juce::ValueTree widgetTree)
{
    ButtonStyling::applyColours (*this, widgetTree);
}

juce::String VelmoraInfoButton::getLaunchTarget() const
{
    // The scheme test ignores case. Other text goes on to the file test, where a folder fails
    // existsAsFile and so gives an empty result.
    if (target.startsWithIgnoreCase ("http://") || target.startsWithIgnoreCase ("https://"))
        return target;

    // A file is handed over by the absolute path that was checked, so the desktop never looks
    // the name up anywhere else.
    if (target.isNotEmpty())
        if (const auto candidate = getWidgetFile (widgetData, target); candidate.existsAsFile())
            return candidate.getFullPathName();

    return {};
}

void VelmoraInfoButton::buttonClicked (juce::Button*)
{
    // The file is looked up at each click, so one created after the button was made can still be
    // opened.
    if (const auto launchTarget = getLaunchTarget(); launchTarget.isNotEmpty())
        SystemOpener::openTarget (launchTarget);
}

void VelmoraInfoButton::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    setColours (widgetData);
    updateCommonProperties (this, widgetData, false, property);
    setButtonText (expandLineBreaks (VelmoraWidgetBase::text));
}
