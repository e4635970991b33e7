#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WidgetHost;

/** The behaviour every widget shares: it caches the common properties of the widget's node, applies
    their changes to the widget's component (bounds, rotation, stacking, visibility, activity, alpha),
    keeps the widget's channel and text lists, and hands image paths to the look-and-feel.

    The node, not this base, is the source of truth; the cached fields only tell which common property
    changed. Not polymorphic: a widget carries it as a base beside its JUCE component. Message thread only.
*/
class VelmoraWidgetBase
{
public:
    /** The host may be null: the widget then stands alone (as in tests), and only "allowBoundsUpdate"
        lets its bounds follow the node.
    */
    explicit VelmoraWidgetBase (WidgetHost* widgetHost);
    ~VelmoraWidgetBase();

    /** Fills the cache from the node, names and places the component, then applies every common
        property as from a constructor. Called near the end of each widget's constructor.
    */
    void loadCommonProperties (juce::Component* component, juce::ValueTree widgetTree);

    /** Applies the common properties that differ from the cache (all of them, except bounds and
        stacking, when called from a constructor).
    */
    void updateCommonProperties (juce::Component* component, juce::ValueTree widgetTree, bool calledFromConstructor,
                                 const juce::Identifier& changedProperty);

    /** Rebuilds channels and texts: every element of an array of more than one, else the single text,
        then the first element once more.
    */
    void collectChannelsAndTexts (juce::ValueTree widgetTree);

    /** The popup text when there is one (backslash-n becomes a line break), else the value with its
        affixes, else label + ": " + the value.
    */
    juce::String formatPopupText (double valueToShow, int decimalPlaces, const juce::String& label,
                                  const juce::String& prefix, const juce::String& postfix);

    juce::String getCurrentPopupText (juce::ValueTree widgetTree);
    juce::String getCurrentText (juce::ValueTree widgetTree);

    /** Stores the full path of the node's image for the kind ("buttonon", "slider", "groupbox"...) in
        the component's properties, only when it names an existing file that is not a folder and not a
        document (".csd").
    */
    void setImageFileProperties (juce::Component* component, juce::ValueTree widgetTree, const juce::String& kind);

    /** The image property a kind selects, or a null identifier for a kind that selects none. */
    static juce::Identifier getImagePropertyForKind (const juce::String& kind);

    //==============================================================================
    int pivotX = 0, pivotY = 0;
    int visible = 0, active = 0;
    int value = 0, valueX = 0, valueY = 0;
    int lineNumber = 0;
    int toFront = 0;
    float rotate = 0.0f, alpha = 0.0f;
    float floatValue = 0.0f;
    juce::String popupText, text, channel, csdFile, file, moveBehind;
    juce::StringArray channels, texts;
    WidgetHost* host = nullptr;

private:
    void applyBoundsChange (juce::Component& component, juce::ValueTree widgetTree, const juce::Identifier& changedProperty);
    void applyRotation (juce::Component& component, juce::ValueTree widgetTree);
    void applyMoveBehind (juce::ValueTree widgetTree);

    JUCE_DECLARE_NON_COPYABLE (VelmoraWidgetBase)
};
