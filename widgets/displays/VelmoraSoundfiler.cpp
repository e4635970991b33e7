/*
 * Connects a node's properties to a sound view and sends the region marked in that view to the
 * host's channels. File or table data goes into the view first, since the shown range is given in
 * samples and needs the sound's rate to become seconds. Later node changes arrive in
 * valueTreePropertyChanged, which compares file and zoom with held copies. In the other direction,
 * the view's change messages make changeListenerCallback convert the region back to samples.
 */
#include "VelmoraSoundfiler.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>

namespace
{
constexpr double tableRate = 44100.0; // table points are shown as samples of this rate

juce::int64 toSamples (double seconds, double rate)
{
    const auto samples = std::round (seconds * rate);
    return std::isfinite (samples) ? (juce::int64) samples : 0;
}
} // namespace

// The initialisers read widgetTree, not widgetData, because widgetData is declared last and is not
// yet set when they run.
VelmoraSoundfiler::VelmoraSoundfiler (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , soundfiler (getWidgetColour (widgetTree, VelmoraIds::colour), getWidgetColour (widgetTree, VelmoraIds::tableBackgroundColour))
    , file (getWidgetStringProperty (widgetTree, VelmoraIds::file))
    , zoom (getWidgetNumberProperty (widgetTree, VelmoraIds::zoom))
    , widgetData (widgetTree)
{
    addAndMakeVisible (soundfiler);
    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    soundfiler.setZoomFactor (zoom);

    // Without channels a press still marks the start; only a drag needs somewhere to send a length.
    const auto channelList = getWidgetProperty (widgetData, VelmoraIds::channel);
    soundfiler.setSelectable (channelList.isArray() && channelList.size() > 0);

    // A file arrives after its reading: the node's shown range then applies at the file's rate.
    soundfiler.onSoundShown = [this]
    { applyShownRange(); };
    // Called after onSoundShown is set, so the callback is in place whenever the sound is shown.
    loadFile (file);
    soundfiler.addChangeListener (this);

    // The tables go in before the range is applied, because applyShownRange divides by the rate
    // the view holds at that moment.
    showTables();
    applyShownRange();

    // The number is truncated first, so a fraction such as 0.5 hides the bar too.
    if (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetData, VelmoraIds::scrollbars)) == 0)
        soundfiler.showScrollbar (false);

    soundfiler.setShowScrubber (getWidgetNumberProperty (widgetData, VelmoraIds::showScrubber) == 1.0f);
}

std::unique_ptr<juce::Component> VelmoraSoundfiler::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraSoundfiler> (widgetTree, &widgetHost);
}

VelmoraSoundfiler::~VelmoraSoundfiler()
{
    soundfiler.removeChangeListener (this);
    // The callback captures this, so it is cleared before the object goes away.
    soundfiler.onSoundShown = nullptr;
    widgetData.removeListener (this);
}

void VelmoraSoundfiler::showTables()
{
    const auto numbers = getWidgetProperty (widgetData, VelmoraIds::tableNumber);

    // A plain number is not an array and shows no table here; only a list does.
    if (! numbers.isArray() || host == nullptr)
        return;

    for (const auto& number : *numbers.getArray())
    {
        const auto values = host->getTableFloats (IdentifierArguments::truncateToInt ((float) (double) number));
        // One channel as long as the table, filled point by point because setWaveform takes an
        // audio buffer.
        juce::AudioBuffer<float> buffer (1, values.size());

        for (int i = 0; i < values.size(); ++i)
            buffer.setSample (0, i, values.getUnchecked (i));

        // Each table is handed to the same view in list order.
        soundfiler.setWaveform (buffer, 1, tableRate);
    }
}

void VelmoraSoundfiler::applyShownRange()
{
    const auto startPos = getWidgetNumberProperty (widgetData, VelmoraIds::startPos);
    const auto endPos = getWidgetNumberProperty (widgetData, VelmoraIds::endPos);

    // Both positions have to be usable before the view is touched: a start of -1 or below, an end
    // of 0 or below, or a value that is not finite leaves the present range alone.
    if (! (startPos > -1.0f && endPos > 0.0f) || ! std::isfinite (startPos) || ! std::isfinite (endPos))
        return;

    const auto rate = soundfiler.getSampleRate();
    // Turns samples into seconds: at 44100, positions 44100 and 88200 give 1 to 2 seconds. A start
    // beyond the end is pulled back to it, which gives a range without length and not a reversed
    // one.
    soundfiler.setRange ({ juce::jmin (startPos, endPos) / rate, endPos / rate });
}

void VelmoraSoundfiler::loadFile (const juce::String& path)
{
    // The program's working folder is the document's; a node beside a document says so itself.
    const auto csdPath = getWidgetStringProperty (widgetData, VelmoraIds::csdfile);
    // A relative document path cannot name a folder by itself, so it is treated like a missing
    // one.
    const auto folder = csdPath.isNotEmpty() && juce::File::isAbsolutePath (csdPath) ? juce::File (csdPath).getParentDirectory()
                                                                                     : juce::File::getCurrentWorkingDirectory();
    // An absolute path is taken as it is, since getChildFile then ignores the folder.
    soundfiler.setFile (folder.getChildFile (path));
}

void VelmoraSoundfiler::resized()
{
    soundfiler.setBounds (getLocalBounds());
}

void VelmoraSoundfiler::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // The update property loads the file again even if its name is unchanged, for instance after
    // its contents were rewritten. It does so only while the table number is -1.
    if (property == VelmoraIds::update && getWidgetNumberProperty (widgetData, VelmoraIds::tableNumber) == -1.0f)
    {
        // Storing the name here makes the comparison below find no difference, so one change does
        // not load the file twice.
        file = getWidgetStringProperty (widgetData, VelmoraIds::file);
        loadFile (file);
    }

    if (const auto newFile = getWidgetStringProperty (widgetData, VelmoraIds::file); newFile != file)
    {
        file = newFile;
        loadFile (file);
    }

    if (const auto newZoom = getWidgetNumberProperty (widgetData, VelmoraIds::zoom); newZoom != zoom)
    {
        zoom = newZoom;
        soundfiler.setZoomFactor (zoom);
    }

    // Limited to these two properties, because applying the range on an unrelated change would
    // discard the user's own scrolling.
    if (property == VelmoraIds::startPos || property == VelmoraIds::endPos)
        applyShownRange();

    // Only a new position: at 0 it sends the view to the start, which would undo a range just set.
    if (property == VelmoraIds::scrubberPosition)
        soundfiler.setScrubberPosition (getWidgetNumberProperty (widgetData, VelmoraIds::scrubberPosition));
    // Colours are taken over at each change without a comparison; the repaint below shows them.
    soundfiler.colour = getWidgetColour (widgetData, VelmoraIds::colour);
    soundfiler.backgroundColour = getWidgetColour (widgetData, VelmoraIds::tableBackgroundColour);

    updateCommonProperties (this, widgetData, false, property);
    soundfiler.repaint();
    repaint();
}

// The view holds the region in seconds. The sample number follows from the rate of the sound shown
// now, so the same mark gives another number at another rate.
juce::int64 VelmoraSoundfiler::getLoopStart() const
{
    return toSamples (soundfiler.getLoopStart(), soundfiler.getSampleRate());
}

juce::int64 VelmoraSoundfiler::getLoopLength() const
{
    return toSamples (soundfiler.getLoopLength(), soundfiler.getSampleRate());
}

void VelmoraSoundfiler::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Checked before channels[0] and channels[1] are looked at. Without a host or channels the
    // region stays in the view.
    if (host == nullptr || channels.isEmpty())
        return;

    // One named channel appears twice in the list ({ a, a }); it takes the start only.
    if (channels[0].isNotEmpty())
        host->sendNumberToChannel (channels[0], (double) getLoopStart());

    if (channels.size() > 2 && channels[1].isNotEmpty())
        host->sendNumberToChannel (channels[1], (double) getLoopLength());
}
