#pragma once

#include "processor/WidgetSyncFixtures.h"

#include <nlohmann/json.hpp>

/** The widget lines most state and preset tests use: a value of every kind the state keeps. */
inline const juce::String stateTestWidgets = "form caption(\"State\") size(400, 300)\n"
                                             "rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)\n"
                                             "hslider name(\"tone\") channel(\"tone\") range(0, 1, 0.1)\n"
                                             "texteditor name(\"note\") channel(\"note\") text(\"plain\")\n"
                                             "rslider name(\"skip\") channel(\"skip\") range(0, 1, 0.3) presetIgnore(1)\n"
                                             "xypad channel(\"padX\", \"padY\") name(\"pad\") rangeX(0, 10, 2) rangeY(0, 10, 8)\n"
                                             "hrange channel(\"low\", \"high\") name(\"band\") range(0, 1, 0.25:0.75)\n";

/** The bytes of a file, as text. */
inline std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString().toStdString();
}

/** A number widget property, as the widget tree holds it. */
inline float numberOf (const LoadedWidgets& loaded, const juce::String& channel, const juce::Identifier& id)
{
    return getWidgetNumberProperty (loaded.node (channel), id);
}
