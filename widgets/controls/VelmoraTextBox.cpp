#include "VelmoraTextBox.h"

#include "TextFieldColours.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "model/WidgetFiles.h"

namespace Ids = VelmoraIds;

namespace
{
/** What the box shows for its file: the contents, or a line saying why not. */
juce::String describeFile (const juce::String& fileText)
{
    juce::String contents;

    switch (readWidgetTextFile (resolveDocumentPath (fileText, {}), contents))
    {
        case WidgetTextFile::read:
            return contents;
        case WidgetTextFile::missing:
            return "Could not open file: " + fileText;
        case WidgetTextFile::unreadable:
            return "Could not read file: " + fileText;
        case WidgetTextFile::tooLarge:
            return "File too large to show: " + fileText;
    }

    return {};
}
} // namespace

VelmoraTextBox::VelmoraTextBox (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : juce::TextEditor ({}, 0)
    , VelmoraWidgetBase (widgetHost)
    , fileText (getWidgetStringProperty (widgetTree, Ids::file))
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetData, Ids::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    // Long lines scroll sideways rather than wrap.
    setMultiLine (true, false);
    setScrollbarsShown (true);

    TextFieldColours::applyAtConstruction (*this, widgetData);

    setText (describeFile (fileText), false);
}

VelmoraTextBox::~VelmoraTextBox()
{
    widgetData.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraTextBox::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraTextBox> (widgetTree, &widgetHost);
}

void VelmoraTextBox::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // The file is read once; the highlight keeps the colour made from the first "fontColour".
    TextFieldColours::applyTextAndBackground (*this, widgetData);
    lookAndFeelChanged();
    repaint();
    updateCommonProperties (this, widgetData, false, property);
}
