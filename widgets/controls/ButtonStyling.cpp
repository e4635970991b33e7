/*
 * Carries a node's styling over to a button by two routes: colours go into the button's colour
 * ids, while outline and corner values go into its component properties. Choosing the flat look is
 * a separate step that may decline, which leaves the caller to set another look.
 */
#include "ButtonStyling.h"

#include "lookandfeel/DrawingProperties.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace ButtonStyling
{
namespace Ids = VelmoraIds;

void applyColours (juce::TextButton& button, juce::ValueTree widgetTree)
{
    // JUCE draws with the "off" pair while the toggle state is off and with the "on" pair while it
    // is on.
    button.setColour (juce::TextButton::textColourOffId, getWidgetColour (widgetTree, Ids::fontColour));
    button.setColour (juce::TextButton::buttonColourId, getWidgetColour (widgetTree, Ids::colour));
    button.setColour (juce::TextButton::textColourOnId, getWidgetColour (widgetTree, Ids::onFontColour));
    button.setColour (juce::TextButton::buttonOnColourId, getWidgetColour (widgetTree, Ids::onColour));
}

void copyDrawingProperties (juce::Component& button, juce::ValueTree widgetTree)
{
    namespace Keys = DrawingPropertyNames;
    auto& properties = button.getProperties();
    properties.set (Keys::outlinecolour, getWidgetStringProperty (widgetTree, Ids::outlineColour));
    properties.set (Keys::outlinethickness, getWidgetNumberProperty (widgetTree, Ids::outlineThickness));
    properties.set (Keys::corners, getWidgetNumberProperty (widgetTree, Ids::corners));
}

bool namesNoStateImages (juce::ValueTree widgetTree)
{
    // A single named image, for whichever state, is enough to rule out the flat look.
    return getWidgetStringProperty (widgetTree, Ids::imgbuttonoff).isEmpty() && getWidgetStringProperty (widgetTree, Ids::imgbuttonover).isEmpty() && getWidgetStringProperty (widgetTree, Ids::imgbuttonon).isEmpty();
}

juce::Font makeStyledFont (const juce::Font& editorFont, juce::ValueTree widgetTree)
{
    auto font = editorFont;
    // The flags replace the whole style instead of adding to it. The number is cut to an integer
    // first: 1 is bold, 2 italic, and 3.7 becomes 3, which is both.
    font.setStyleFlags (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, Ids::fontStyle)));
    return font;
}

bool chooseFlatLook (juce::Button& button, FlatButtonLookAndFeel& flatLook, const juce::Font& editorFont, juce::ValueTree widgetTree)
{
    if (getWidgetStringProperty (widgetTree, Ids::style) != "flat" || ! namesNoStateImages (widgetTree))
        return false;

    flatLook.customFont = makeStyledFont (editorFont, widgetTree);
    // The button does not own the look, so the look must outlive the button or be detached from it
    // before it is destroyed.
    button.setLookAndFeel (&flatLook);
    return true;
}
} // namespace ButtonStyling
