#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** True when a processing instruction ("<?...?>") stands after the start of the first element.
    JUCE's parser skips such an instruction as white space and, when text follows it, rolls back
    to before it and skips it again, without end.
*/
bool hasInstructionInsideElements (const juce::String& text);

/** The XML of the text, or null when it is no XML or is text that JUCE's parser would never
    finish reading (see hasInstructionInsideElements). Every XML the program reads from files,
    documents or hosts goes through here.
*/
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);
