#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <csound.hpp>
#include <ctime>

/** Most extra control periods that the form's preCycles may ask for at channel initialisation. */
inline constexpr int maximumPreCycles = 4096;

/** Writes each widget's channel from the widget tree, by its channel type and widget type: file
    paths, preset names, list items and texts to string channels, values (through single precision)
    to control channels, an XY pad's two values and a range widget's two values to their channels.

    latencySetting becomes the form's "latency". While firstChannelInitialisation is set, the default
    value of "rslider", "vslider" and "hslider" widgets follows the value written.
*/
void writeWidgetChannels (Csound& csound, juce::ValueTree widgetTree, bool firstChannelInitialisation, int& latencySetting);

/** Writes the reserved channels that tell the instrument about its surroundings (folders, time,
    operating system, control-period length) and makes workingDirectory the process's current one.
    "CSD_PATH" is the folder above workingDirectory. Only this system's own operating-system channels
    ("LINUX" and "Linux") are written.
*/
void writeReservedChannels (Csound& csound, const juce::File& workingDirectory, int ksmps);

/** Writes a string channel, creating it when the engine has none of that name. */
void writeStringChannel (Csound& csound, const juce::String& name, const juce::String& text);

/** The time as the C library's ctime writes it in local time (24 characters and a line feed),
    with English day and month names whatever the process locale.
*/
juce::String formatCtimeText (std::time_t time);

/** The log file of a document: its sibling named with its name without extension + "_Log.txt". */
juce::File getLogFileForDocument (const juce::File& document);

/** An address as the log lines write it: "0x" and lower-case hexadecimal digits, on every system
    (the C library's "%p" already writes a "0x" of its own on some, "(nil)" for null on others).
*/
juce::String formatAddressText (const void* address);
