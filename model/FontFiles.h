#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Typefaces from the font files that documents name. */

/** Creates a typeface from a font file, or null when the file holds no usable font. */
juce::Typeface::Ptr loadTypefaceFromFile (const juce::File& fontFile);
