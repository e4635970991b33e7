#include "VelmoraCsoundConsole.h"

#include "TextFieldColours.h"
#include "editor/WidgetHost.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

namespace Ids = VelmoraIds;

VelmoraCsoundConsole::VelmoraCsoundConsole (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : juce::TextEditor ({}, 0)
    , VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetData, Ids::name));
    loadCommonProperties (this, widgetData);

    setMultiLine (true, false);
    setScrollbarsShown (true);

    TextFieldColours::applyAtConstruction (*this, widgetData);

    startTimer (pollIntervalMs);

    monospacedFont.setTypefaceName (juce::Font::getDefaultMonospacedFontName());
    applyStyleFont (widgetData);

    // Listening starts once the fonts are made: the common properties may write to the node.
    widgetData.addListener (this);
}

VelmoraCsoundConsole::~VelmoraCsoundConsole()
{
    stopTimer();
    widgetData.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraCsoundConsole::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraCsoundConsole> (widgetTree, &widgetHost);
}

void VelmoraCsoundConsole::setMonospaced (bool mono)
{
    if (mono == isMonospaced)
        return;

    isMonospaced = mono;
    applyFontToAllText (mono ? monospacedFont : defaultFont);
}

void VelmoraCsoundConsole::applyStyleFont (juce::ValueTree widgetTree)
{
    setMonospaced (getWidgetStringProperty (widgetTree, Ids::style).contains ("monospaced"));
}

void VelmoraCsoundConsole::timerCallback()
{
    if (host != nullptr)
        appendMessages (host->getCsoundOutput());
}

void VelmoraCsoundConsole::appendMessages (const juce::String& messages)
{
    if (messages.isEmpty())
        return;

    // New output always goes at the end; a user reading or selecting elsewhere keeps their place,
    // and a caret left at the end follows the newest output.
    const auto selection = getHighlightedRegion();
    const auto caret = getCaretPosition();
    const bool followsOutput = selection.isEmpty() && caret >= getTotalNumChars();

    newTransaction();
    moveCaretToEnd();
    insertTextAtCaret (messages);

    const auto shift = trimToBound();

    if (followsOutput)
    {
        moveCaretToEnd();
        return;
    }

    if (selection.isEmpty())
        setCaretPosition (juce::jmax (0, caret - shift));
    else
        setHighlightedRegion (selection.movedToStartAt (juce::jmax (0, selection.getStart() - shift)));
}

int VelmoraCsoundConsole::trimToBound()
{
    const auto total = getTotalNumChars();

    if (total <= maximumCharacters)
        return 0;

    // Cut whole lines where possible, so the first line shown is never half a message.
    auto cut = total - keptCharacters;
    const auto nextLine = getTextInRange ({ cut, juce::jmin (total, cut + 4096) }).indexOfChar ('\n');

    if (nextLine >= 0)
        cut += nextLine + 1;

    // Replacing the text also clears the undo history, so the dropped text does not live on there.
    setText (getTextInRange ({ cut, total }), false);

    return cut;
}

void VelmoraCsoundConsole::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    TextFieldColours::applyTextAndBackground (*this, widgetData);
    applyStyleFont (widgetData);
    repaint();
    updateCommonProperties (this, widgetData, false, property);
}
