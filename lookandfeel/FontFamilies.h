#pragma once

#include <juce_graphics/juce_graphics.h>

/** The installed font family that stands in for a family the drawing code names.

    Drawings name a few families that a Debian system does not ship ("Verdana", "Helvetica"). Each
    maps to a family from the fonts the set-up script installs, so text looks the same on every
    machine; any other name is returned unchanged.
*/
juce::String getInstalledFontFamily (const juce::String& requestedFamily);
