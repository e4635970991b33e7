#pragma once

#include "ParameterAttachment.h"

/** Bridges a slider to the host parameter of its name, or, for a two-value slider, to the
    parameters of its name + "_min" and + "_max": new values, and drags as change gestures.
*/
class SliderParameterAttachment : public ParameterAttachment
{
public:
    /** hostKeepsGesturesOpen: the host (Ableton Live) expects a drag's gesture to stay open until
        the next drag of the same slider starts.
    */
    SliderParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::Slider& sliderToAttach, bool hostKeepsGesturesOpen);

    void valueChanged();

    /** A drag's start and end: both ask for nothing but the holders, with or without an engine, so
        every gesture that a drag opens is closed by it (or, in such a host, by the next drag).
    */
    void dragStarted();
    void dragEnded();

private:
    bool isTwoValue() const;
    void forEachBoundHolder (void (*action) (VelmoraPluginParameter&)) const;

    juce::Slider& slider;
    const bool keepsGesturesOpen;
};
