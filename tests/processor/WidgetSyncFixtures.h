#pragma once

#include "ProcessorTestHelpers.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginProcessor.h"

#include <memory>
#include <vector>

/** The framework processor with its GUI mode open to the tests. */
struct SyncTestProcessor : public VelmoraPluginProcessor
{
    explicit SyncTestProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, TestCsoundProcessor::stereoOutput())
    {
    }

    using CsoundPluginProcessor::csdFile; // the file the engine compiled
    using CsoundPluginProcessor::guiMode;
    using CsoundPluginProcessor::guiRefreshRate;
};

/** A document of widget lines and orchestra code, loaded by a real processor in a folder of its own. */
struct LoadedWidgets
{
    explicit LoadedWidgets (const juce::String& widgets,
                            const juce::String& orchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin",
                            const juce::String& score = "f 0 3600")
        : document (folder.write ("Sync.csd", makeCsd (orchestra, score, widgets)))
    {
        const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
        processor = std::make_unique<SyncTestProcessor> (document);
        previousDirectory.setAsCurrentWorkingDirectory();
    }

    ~LoadedWidgets()
    {
        // Posted widget changes of this test must not reach the next one.
        processor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    Csound& engine() const { return *processor->getCsound(); }

    double channel (const juce::String& name) const { return engine().GetControlChannel (name.toRawUTF8()); }

    void setChannel (const juce::String& name, double value) const { engine().SetControlChannel (name.toRawUTF8(), value); }

    juce::ValueTree node (const juce::String& channelName) const { return findWidgetTree (processor->getWidgetTree(), channelName, true); }

    VelmoraPluginParameter& parameter (const juce::String& parameterId) const
    {
        auto* holder = processor->findPluginParameter (parameterId);

        if (holder == nullptr)
            throw std::runtime_error ("no host parameter " + parameterId.toStdString());

        return *holder;
    }

    /** Lets the message thread run until the condition holds or a second has passed. */
    static bool dispatchUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 100 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return condition();
    }

    TestFolder folder;
    juce::File document;
    std::unique_ptr<SyncTestProcessor> processor;
};

/** Records what a host hears of one parameter: values and gesture starts and ends, in order. */
struct HostRecorder : public juce::AudioProcessorParameter::Listener
{
    explicit HostRecorder (juce::AudioProcessorParameter& parameterToWatch)
        : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }

    ~HostRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float newValue) override { events.push_back ("value " + juce::String (newValue, 3)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
    std::vector<juce::String> events;
};

namespace juce
{
inline void PrintTo (const String& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
} // namespace juce
