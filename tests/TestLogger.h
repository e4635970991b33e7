#pragma once

#include <juce_core/juce_core.h>

/** Collects what is logged while it is JUCE's current logger. */
struct CapturingLogger final : public juce::Logger
{
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};
