#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** True when a processing instruction ("<?...?>") stands after the start of the first element.
    JUCE's parser skips such an instruction as white space and, when text follows it, rolls back
    to before it and skips it again, without end.
*/
bool hasInstructionInsideElements (const juce::String& text);

/** How deeply elements may nest in XML that parseXmlText reads, unless its caller says otherwise:
    JUCE's parser goes down the stack once per level, so a deep enough text would exhaust it.
*/
inline constexpr int defaultMaximumXmlNesting = 200;

/** The deepest element nesting of an XML text, counted from its tags (comments, declarations,
    processing instructions and elements that close themselves do not nest). Counting stops once
    past the limit.
*/
int findXmlNestingDepth (const juce::String& text, int limit);

/** The XML of the text, or null when it is no XML, nests elements deeper than maximumNesting, or
    is text that JUCE's parser would never finish reading (see hasInstructionInsideElements). Every
    XML the program reads from files, documents or hosts goes through here.
*/
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, int maximumNesting = defaultMaximumXmlNesting);
