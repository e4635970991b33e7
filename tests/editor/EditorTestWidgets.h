#pragma once

#include <gtest/gtest.h>

#include "editor/VelmoraPluginEditor.h"
#include "editor/VelmoraWidgetBase.h"
#include "model/WidgetDeclarationParser.h"
#include "processor/VelmoraPluginProcessor.h"
#include "widgets/WidgetTable.h"
#include "tests/processor/ProcessorTestHelpers.h"

/** The smallest widget: a plain component that follows its node through the widget base, as every
    widget class does.
*/
class TestWidget : public juce::Component,
                   public juce::ValueTree::Listener,
                   public VelmoraWidgetBase
{
public:
    TestWidget (juce::ValueTree node, WidgetHost* owningHost)
        : VelmoraWidgetBase (owningHost)
        , widgetData (node)
    {
        widgetData.addListener (this);
        loadCommonProperties (this, widgetData);
    }

    ~TestWidget() override { widgetData.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        updateCommonProperties (this, widgetData, false, property);
    }

    juce::ValueTree widgetData;
};

/** A node filled from one declaration line, as the widget section parse fills it. */
inline juce::ValueTree parsedNode (const juce::String& declaration, int lineIndex = 0)
{
    juce::ValueTree node ("widget");
    parseWidgetDeclaration (node, declaration, lineIndex);
    return node;
}

/** The program's factory table with test widgets in the rows of the given types (the rows' own rules stay). */
inline WidgetFactory factoryWithTestWidgets (const juce::StringArray& types)
{
    auto factory = getProgramWidgetTable();

    for (const auto& type : types)
        factory = factory.withCreator (type, [] (WidgetHost& host, juce::ValueTree node)
                                       { return std::make_unique<TestWidget> (node, &host); });

    return factory;
}

/** A processor that loaded a real document from a temporary folder. */
struct LoadedDocument
{
    explicit LoadedDocument (const juce::String& widgetLines, const juce::String& orchestra = "instr 1\nendin")
        : file (folder.write ("Instrument.csd", makeCsd (orchestra, "f 0 3600", widgetLines)))
        , processor (file, CsoundPluginProcessor::BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }

    double channel (const juce::String& name) const
    {
        auto* engine = processor.getCsound();
        return engine != nullptr ? engine->GetControlChannel (name.toRawUTF8()) : -1000.0;
    }

    TestFolder folder;
    juce::File file;
    VelmoraPluginProcessor processor;
};
