#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A list of texts as one text, one per line, so that a failing comparison shows them. */
inline std::string joined (const juce::StringArray& texts)
{
    return texts.joinIntoString ("\n").toStdString();
}
