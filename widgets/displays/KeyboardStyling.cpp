/*
 * Copies a widget's orientation and key colours from its tree to a keyboard component. The
 * functions keep no state, so they can be called again whenever the tree changes and in either
 * order.
 */
#include "KeyboardStyling.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace KeyboardStyling
{
juce::KeyboardComponentBase::Orientation orientationForKind (const juce::String& kind)
{
    return kind == "horizontal" ? juce::KeyboardComponentBase::horizontalKeyboard
                                : juce::KeyboardComponentBase::verticalKeyboardFacingRight;
}

void applyOrientation (juce::KeyboardComponentBase& keyboard, juce::ValueTree widgetTree)
{
    // An empty or unknown kind also ends up as the vertical keyboard facing right.
    const auto wanted = orientationForKind (getWidgetStringProperty (widgetTree, VelmoraIds::kind));

    if (wanted != keyboard.getOrientation())
        keyboard.setOrientation (wanted);
}

void applyKeyColours (juce::Component& keyboard, juce::ValueTree widgetTree)
{
    using Keys = juce::MidiKeyboardComponent;
    namespace Ids = VelmoraIds;

    // The colours are set on a plain Component, so any keyboard that looks up these JUCE ids can
    // be passed. Setting a new value triggers the component's colourChanged. The text label and
    // shadow colours are not touched here.
    keyboard.setColour (Keys::whiteNoteColourId, getWidgetColour (widgetTree, Ids::whiteNoteColour));
    keyboard.setColour (Keys::blackNoteColourId, getWidgetColour (widgetTree, Ids::blackNoteColour));
    keyboard.setColour (Keys::upDownButtonArrowColourId, getWidgetColour (widgetTree, Ids::arrowColour));
    keyboard.setColour (Keys::upDownButtonBackgroundColourId, getWidgetColour (widgetTree, Ids::arrowBackgroundColour));
    keyboard.setColour (Keys::keySeparatorLineColourId, getWidgetColour (widgetTree, Ids::keySeparatorColour));
    keyboard.setColour (Keys::mouseOverKeyOverlayColourId, getWidgetColour (widgetTree, Ids::mouseOverKeyColour));
    keyboard.setColour (Keys::keyDownOverlayColourId, getWidgetColour (widgetTree, Ids::keyDownColour));
}
} // namespace KeyboardStyling
