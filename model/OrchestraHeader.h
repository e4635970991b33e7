#pragma once

#include <juce_core/juce_core.h>

/*  Header values read from the orchestra text of a Csound document. */

/** Reads a header value such as "nchnls = 2" from the orchestra of a Csound document's text.
    Gives 2 for "nchnls" and -1 for any other name when the document does not set it.
*/
int getOrchestraHeaderValue (const juce::String& documentText, const juce::String& name);
