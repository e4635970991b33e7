#pragma once

#include <gtest/gtest.h>

#include "editor/VelmoraPluginEditor.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "processor/VelmoraPluginParameter.h"
#include "processor/VelmoraPluginProcessor.h"
#include "tests/processor/ProcessorTestHelpers.h"
#include "widgets/WidgetTable.h"

/*  What the widget tests share: nodes parsed from declaration lines, mouse events aimed at a
    component, and a real processor playing a document with its editor open.
*/
namespace WidgetTestSupport
{
/** The node a declaration line gives, as the processor's parse makes it, beside a document. */
inline juce::ValueTree parseNode (const juce::String& declaration, const juce::File& document = {})
{
    juce::ValueTree widgetTree ("widget");
    parseWidgetDeclaration (widgetTree, declaration, 0);

    if (document != juce::File())
        widgetTree.setProperty (VelmoraIds::csdfile, document.getFullPathName(), nullptr);

    return widgetTree;
}

/** Counts the value changes a slider reports to its listeners. */
struct CountingListener : public juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

/** Names the buttons that report clicks to it, in order. */
struct ClickCounter : public juce::Button::Listener
{
    void buttonClicked (juce::Button* button) override { clicked.add (button->getName()); }
    juce::StringArray clicked;
};

/** A mouse event at position on the component, pressed at downPosition, with the left button
    unless other buttons and keys are given.
*/
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition,
                                 int numberOfClicks = 1, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, downPosition, now, numberOfClicks, position != downPosition };
}

inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, int numberOfClicks = 1)
{
    return mouseAt (component, position, position, numberOfClicks);
}

/** A press, a drag to each point and a release, as JUCE delivers them to one component. */
inline void dragThrough (juce::Component& component, juce::Point<float> start, std::initializer_list<juce::Point<float>> points)
{
    component.mouseDown (mouseAt (component, start, start));
    auto last = start;

    for (auto point : points)
    {
        component.mouseDrag (mouseAt (component, point, start));
        last = point;
    }

    component.mouseUp (mouseAt (component, last, start));
}

/** True once the file exists (a process started for the test writes it), within the time. */
inline bool waitForFile (const juce::File& file, int timeoutMs = 5000)
{
    for (int waited = 0; ! file.existsAsFile() && waited < timeoutMs; waited += 20)
        juce::Thread::sleep (20);

    return file.existsAsFile();
}

/** Runs the message loop for a while, so that asynchronous notifications arrive. */
inline void dispatchMessages (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A real processor playing a document made of the orchestra and the widget lines, with its editor
    open, in a folder of its own.
*/
struct OpenInstrument
{
    OpenInstrument (const juce::String& orchestra, const juce::String& widgets,
                    const juce::String& options = "-n -d -+rtmidi=NULL -M0 -Q0")
        : document (folder.write ("Widgets.csd", makeCsd (orchestra, "f 0 3600", widgets, options)))
    {
        processor = std::make_unique<VelmoraPluginProcessor> (
            document, CsoundPluginProcessor::BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true));
        processor->prepareToPlay (44100.0, 64);
        editor = std::make_unique<VelmoraPluginEditor> (*processor, getProgramWidgetTable());
    }

    ~OpenInstrument()
    {
        editor.reset();
        processor.reset();
        dispatchMessages (1);
        previousDirectory.setAsCurrentWorkingDirectory();
    }

    double channel (const juce::String& name) const { return processor->getCsound()->GetControlChannel (name.toRawUTF8()); }

    juce::String stringChannel (const juce::String& name) const
    {
        char text[4096]{};
        processor->getCsound()->GetStringChannel (name.toRawUTF8(), text);
        return juce::String::fromUTF8 (text);
    }

    /** The editor's widget of that name as the class it should be, or null. */
    template <typename WidgetType>
    WidgetType* find (const juce::String& name) const
    {
        return dynamic_cast<WidgetType*> (editor->findComponentByName (name));
    }

    /** Runs the engine for the samples (in blocks of 64) and returns what it played. */
    juce::AudioBuffer<float> play (int numSamples) { return renderInBlocks (*processor, numSamples, 64); }

    /** Plays long enough for the processor's widget update, then lets it arrive. */
    void letWidgetsFollowChannels()
    {
        play (8192);
        dispatchMessages (50);
    }

    juce::File previousDirectory{ juce::File::getCurrentWorkingDirectory() };
    TestFolder folder;
    juce::File document;
    std::unique_ptr<VelmoraPluginProcessor> processor;
    std::unique_ptr<VelmoraPluginEditor> editor;
};

/** An orchestra header and an instrument that runs for an hour from the start; the body goes inside. */
inline juce::String instrumentPlaying (const juce::String& body)
{
    return "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n" + body + "\nendin\nschedule 1, 0, 3600\n";
}
} // namespace WidgetTestSupport
