#include "SliderParameterAttachment.h"

#include "processor/VelmoraPluginParameter.h"
#include "processor/VelmoraPluginProcessor.h"

SliderParameterAttachment::SliderParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::Slider& sliderToAttach,
                                                      bool hostKeepsGesturesOpen)
    : ParameterAttachment (processorToUse, sliderToAttach)
    , slider (sliderToAttach)
    , keepsGesturesOpen (hostKeepsGesturesOpen)
{
}

bool SliderParameterAttachment::isTwoValue() const
{
    const auto style = slider.getSliderStyle();
    return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
}

void SliderParameterAttachment::forEachBoundHolder (void (*action) (VelmoraPluginParameter&)) const
{
    for (const auto* suffix : { "_min", "_max" })
        if (auto* holder = findHolder (suffix))
            action (*holder);
}

void SliderParameterAttachment::valueChanged()
{
    if (! isTwoValue())
    {
        if (auto* holder = findHolder())
            holder->setValue (normalisedValue (*holder, slider.getValue()));

        return;
    }

    if (auto* minimum = findHolder ("_min"))
        setHostParameter (*minimum, normalisedValue (*minimum, slider.getMinValue()));

    if (auto* maximum = findHolder ("_max"))
        setHostParameter (*maximum, normalisedValue (*maximum, slider.getMaxValue()));
}

void SliderParameterAttachment::dragStarted()
{
    if (isTwoValue())
    {
        forEachBoundHolder (beginGesture);
        return;
    }

    auto* holder = findHolder();

    if (holder == nullptr)
        return;

    // The previous drag left its gesture open for such a host: it closes first.
    if (keepsGesturesOpen && holder->gestureInProgress)
        endGesture (*holder);

    beginGesture (*holder);
}

void SliderParameterAttachment::dragEnded()
{
    // Like the start, the end asks for no engine: gestures belong to the host's parameters, which
    // live without one, and an end skipped for any reason would leave the host inside a gesture.
    if (isTwoValue())
    {
        forEachBoundHolder (endGesture);
        return;
    }

    if (auto* holder = findHolder(); holder != nullptr && ! keepsGesturesOpen)
        endGesture (*holder);
}
