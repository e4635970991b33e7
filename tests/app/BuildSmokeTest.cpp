/*
 * Checks that the argument-free plugin factory links and makes a processor with two output
 * channels.
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

TEST (BuildSmoke, FactoryMakesAProcessor)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
}
