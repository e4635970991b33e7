/*
 * Checks the table that gives each widget type word its traits: host parameter shape, value
 * properties, editor control, channel kind and editor limits. The tests read it through
 * getAutomatableWidgetTypes, isKnownType and getTraits, and compare the answers with literal
 * expectations or, for the known words, with what parseWidgetDeclaration does to a node. No state
 * passes from one test to another, so their order does not matter.
 */
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"

#include <gtest/gtest.h>

using namespace WidgetTypes;

TEST (AutomatableWidgetTypes, ListsTheControlTypesInOrder)
{
    // StringArray equality compares element by element, so a type that moves to another place
    // fails just as a missing one does.
    const juce::StringArray expected{ "hslider", "eventsequencer", "hslider2", "hslider3", "rslider", "vslider", "vslider2", "hrange", "vrange",
                                      "vslider3", "optionbutton", "combobox", "checkbox", "encoder", "xypad", "button", "nslider" };
    auto types = getAutomatableWidgetTypes();
    EXPECT_EQ (types, expected);

    // A fresh list every call: changing one does not change the next.
    types.clear();
    // 17 is the length of the expected list above; a new automatable type changes both.
    EXPECT_EQ (getAutomatableWidgetTypes().size(), 17);
    EXPECT_FALSE (getAutomatableWidgetTypes().contains ("label"));
    // The lookup is case-sensitive: "rslider" is in the list, but "RSlider" gives -1.
    EXPECT_EQ (getAutomatableWidgetTypes().indexOf ("RSlider"), -1);
}

// The word list holds no expected answers, because the parser's own behaviour is the reference. A
// type added to the parser or to the table is therefore compared only once its word is listed
// here.
TEST (WidgetTypes, TheTableKnowsExactlyTheTypesTheParserGivesDefaults)
{
    // The parser gives every type it knows a default "name"; a word it does not know gets none.
    const juce::StringArray words{ "button", "optionbutton", "checkbox", "combobox", "csoundoutput", "encoder", "eventsequencer",
                                   "fftdisplay", "filebutton", "presetbutton", "form", "gentable", "groupbox", "hmeter", "hrange",
                                   "hslider", "hslider2", "hslider3", "image", "screw", "cvoutput", "cvinput", "light", "infobutton",
                                   "keyboard", "keyboarddisplay", "label", "line", "listbox", "nslider", "path", "rslider",
                                   "signaldisplay", "soundfiler", "table", "textbox", "texteditor", "vmeter", "vrange", "vslider",
                                   "vslider2", "vslider3", "xypad", "instr", "Rslider", "slider", "" };

    for (const auto& word : words)
    {
        // Each word gets its own node, so a name set for one word cannot make the next word look
        // known.
        juce::ValueTree node ("widget");
        // For the last word, "", the declaration begins directly with the bounds and has no type
        // at all.
        parseWidgetDeclaration (node, word + " bounds(0, 0, 10, 10)", 3);
        const bool parserKnowsIt = getWidgetStringProperty (node, VelmoraIds::name).isNotEmpty();

        // The numbered slider words have no defaults, yet the host parameters have always counted them.
        const bool onlyAutomatable = juce::StringArray ({ "hslider2", "hslider3", "vslider2", "vslider3" }).contains (word);
        // For "hslider2" the right-hand side is true through onlyAutomatable alone. The "or" also
        // means that giving such a word parser defaults later would not break this check.
        EXPECT_EQ (isKnownType (word), parserKnowsIt || onlyAutomatable) << word;
    }

    // Types that the parser renames on the way keep a row too, so a renamed node is known.
    EXPECT_TRUE (isKnownType ("loadbutton"));
    EXPECT_TRUE (isKnownType ("sourcebutton"));
}

TEST (WidgetTypes, EachTypeNamesItsValuePropertiesAndParameterShape)
{
    struct Case
    {
        const char* type;
        HostParameter parameter;
        ValueProperties values;
        EditorControl control;
    };

    // "label" is a real type but has the same three values as the unknown words in the last rows,
    // so these traits cannot tell a known type from an unknown one; isKnownType does that.
    const Case cases[] = {
        { "rslider", HostParameter::slider, ValueProperties::value, EditorControl::slider },
        { "nslider", HostParameter::slider, ValueProperties::value, EditorControl::slider },
        { "hrange", HostParameter::minMax, ValueProperties::minMax, EditorControl::slider },
        { "vrange", HostParameter::minMax, ValueProperties::minMax, EditorControl::slider },
        { "xypad", HostParameter::xyPair, ValueProperties::xyValues, EditorControl::slider },
        { "combobox", HostParameter::list, ValueProperties::value, EditorControl::comboBox },
        { "optionbutton", HostParameter::list, ValueProperties::value, EditorControl::optionButton },
        { "button", HostParameter::toggle, ValueProperties::value, EditorControl::pushButton },
        { "checkbox", HostParameter::toggle, ValueProperties::value, EditorControl::checkbox },
        { "encoder", HostParameter::plain, ValueProperties::value, EditorControl::none },
        { "eventsequencer", HostParameter::plain, ValueProperties::value, EditorControl::none },
        { "label", HostParameter::none, ValueProperties::value, EditorControl::none },
        // A type word that merely contains a known one is not that type.
        { "hrange2", HostParameter::none, ValueProperties::value, EditorControl::none },
        { "myslider", HostParameter::none, ValueProperties::value, EditorControl::none },
    };

    for (const auto& c : cases)
    {
        // An unknown word still gets usable traits, so callers need no check before reading them.
        const auto& traits = getTraits (c.type);
        EXPECT_EQ (traits.hostParameter, c.parameter) << c.type;
        EXPECT_EQ (traits.valueProperties, c.values) << c.type;
        EXPECT_EQ (traits.editorControl, c.control) << c.type;
        // isAutomatable must follow from the parameter shape alone: "encoder" has no editor
        // control but is plain, so it is automatable, while "label" has the shape none and is not.
        EXPECT_EQ (traits.isAutomatable(), c.parameter != HostParameter::none) << c.type;
    }
}

TEST (WidgetTypes, ChannelKindsLimitsAndPopupWindows)
{
    EXPECT_EQ (getTraits ("filebutton").channelKind, ChannelKind::fileName);
    EXPECT_EQ (getTraits ("combobox").channelKind, ChannelKind::listItem);
    EXPECT_EQ (getTraits ("listbox").channelKind, ChannelKind::listItem);
    EXPECT_EQ (getTraits ("texteditor").channelKind, ChannelKind::text);
    EXPECT_EQ (getTraits ("cvinput").channelKind, ChannelKind::none);
    EXPECT_EQ (getTraits ("cvoutput").channelKind, ChannelKind::none);
    // A word outside the table falls back to a number channel, not to ChannelKind::none, which the
    // two cv types have.
    EXPECT_EQ (getTraits ("anything").channelKind, ChannelKind::number);

    EXPECT_EQ (getTraits ("keyboard").editorLimit, EditorLimit::oneKeyboardPerBuild);
    EXPECT_EQ (getTraits ("csoundoutput").editorLimit, EditorLimit::oneConsolePerEditor);
    // "keyboarddisplay" begins with "keyboard" but must not take over its limit, so the lookup has
    // to match whole words.
    EXPECT_EQ (getTraits ("keyboarddisplay").editorLimit, EditorLimit::none);

    for (const auto* type : { "image", "groupbox" })
        EXPECT_TRUE (getTraits (type).mayLiveInPopupWindow) << type;

    // The empty type word is looked up like any other and gets the fallback answer, false.
    for (const auto* type : { "line", "label", "rslider", "" })
        EXPECT_FALSE (getTraits (type).mayLiveInPopupWindow) << type;

    // Only the three plain slider types keep their first value as the default.
    for (const auto* type : { "rslider", "hslider", "vslider" })
        EXPECT_TRUE (getTraits (type).keepsFirstValueAsDefault) << type;

    // "hslider2" differs here from "hslider", although both are automatable sliders.
    for (const auto* type : { "nslider", "hslider2", "hrange", "xypad" })
        EXPECT_FALSE (getTraits (type).keepsFirstValueAsDefault) << type;

    EXPECT_TRUE (getTraits ("eventsequencer").handlesOwnActivity);
    EXPECT_FALSE (getTraits ("button").handlesOwnActivity);
}
