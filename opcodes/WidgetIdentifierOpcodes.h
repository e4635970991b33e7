#pragma once

#include "OpcodeSupport.h"

#include <vector>

/*  Widget properties by identifier: velmoraSet posts changes to the widget-update queue,
    velmoraGet reads the published copy of the widget tree, velmoraCreate adds a widget and
    velmoraGetWidgetChannels lists the widgets' channels.
*/
namespace WidgetIdentifierOpcodes
{
/** The texts a form keeps between control periods, so a steady post makes none of them anew:
    the identifier, the channel, an identifier text and the text arguments.
*/
struct KeptTexts
{
    OpcodeSupport::CachedIdentifier identifier;
    OpcodeSupport::CachedText channel;
    OpcodeSupport::CachedText text;
    std::vector<OpcodeSupport::CachedText> arguments;
};

/** "velmoraSet" "SW" (init): channel, identifier, then strings. */
struct SetStrings : csnd::InPlug<OpcodeSupport::maxEngineArguments>
{
    int init();
};

/** "velmoraSet" "SSN" (init): channel, identifier, then numbers. */
struct SetNumbers : csnd::InPlug<OpcodeSupport::maxEngineArguments>
{
    int init();
};

/** "velmoraSet" "kSS" and "kSW" (every control period, on a trigger that is not 0). */
struct SetTriggeredStrings : csnd::InPlug<OpcodeSupport::maxEngineArguments>
{
    int kperf();
    KeptTexts* kept;
};

/** "velmoraSet" "kSSM" (every control period, on a trigger of 1). */
struct SetTriggeredNumbers : csnd::InPlug<OpcodeSupport::maxEngineArguments>
{
    int kperf();
    KeptTexts* kept;
};

/** "velmoraSet" "kSSk[]" (every control period, on a trigger of 1). */
struct SetTriggeredArray : csnd::InPlug<4>
{
    int kperf();
    KeptTexts* kept;
};

/** "velmoraGet" "k[]"/"i[]" from "SS": bounds, range or colour numbers. */
struct GetNumbers : csnd::Plugin<1, 2>
{
    int init() { return kperf(); }
    int kperf();
    KeptTexts* kept;
};

/** "velmoraGet" "S[]" from "SS": the elements of "text" or "items". */
struct GetTexts : csnd::Plugin<1, 2>
{
    int init() { return kperf(); }
    int kperf();
};

/** "velmoraGet" "k"/"i" from "SS": the property as a number. */
struct GetNumber : csnd::Plugin<1, 2>
{
    int init() { return kperf(); }
    int kperf();
    KeptTexts* kept;
};

/** "velmoraGet" "S" from "SS": the property as text. */
struct GetText : csnd::Plugin<1, 2>
{
    int init() { return kperf(); }
    int kperf();
};

/** "velmoraCreate": widget type, identifier text. */
struct Create : csnd::InPlug<2>
{
    int init();
};

/** "velmoraGetWidgetChannels": the widgets' channels, optionally filtered. */
struct GetWidgetChannels : csnd::Plugin<1, OpcodeSupport::maxEngineArguments>
{
    int init();
};
} // namespace WidgetIdentifierOpcodes
