/*
 * Shows function tables read from the host, and optionally a sound file, through a table manager,
 * and sends the user's edits back to the host. The constructor adds one view for the file and one
 * for each readable table number, and then applies range, colours and handle visibility to them.
 * Later property changes either reread all tables, when the node's update flag is 1, or are
 * compared with the values last applied, so that the costlier settings are passed on only when
 * they differ. Table values pass through a shared member, which has to be filled before a table is
 * drawn as a waveform.
 */
#include "VelmoraGenTable.h"

#include "HandleViewer.h"
#include "editor/WidgetHost.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>

namespace
{
/** Element i of a list, its last element when the list is shorter, the value itself when it is
    not a list.
*/
juce::var elementOrLast (const juce::var& list, int i)
{
    // With two colours listed, index 5 gets the second one. An empty list gives a void value,
    // whose text is empty, and tableColourAt turns that into its default.
    if (const auto* elements = list.getArray())
        return elements->isEmpty() ? juce::var() : (*elements)[juce::jmin (i, elements->size() - 1)];

    return list;
}

juce::Colour tableColourAt (const juce::var& colours, int i)
{
    const auto text = elementOrLast (colours, i).toString();

    // A node without any table colour draws in the default green.
    return text.isEmpty() ? juce::Colour (0xff00ff00) : colourFromText (text);
}

bool differ (const juce::var& a, const juce::var& b)
{
    // Compares the written-out contents, so a list that was rebuilt with the same entries does not
    // count as a change.
    return juce::JSON::toString (a, true) != juce::JSON::toString (b, true);
}

juce::Array<juce::var> listOf (const juce::var& value)
{
    // A value that is not a list gives an empty result and not a list of one, so loops over it do
    // nothing. This differs from elementOrLast, which hands a single value back.
    if (const auto* elements = value.getArray())
        return *elements;

    return {};
}
} // namespace

//==============================================================================
VelmoraGenTable::VelmoraGenTable (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , zoom (getWidgetNumberProperty (widgetTree, VelmoraIds::zoom))
    , scrubberPosition (getWidgetNumberProperty (widgetTree, VelmoraIds::scrubberPosition))
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);
    addAndMakeVisible (manager);
    // Has to be read before any table is added, since both the file view and the function tables
    // take their range from this member. It is also what later changes are compared with.
    ampRange = getWidgetProperty (widgetData, VelmoraIds::ampRange);

    const auto colours = getWidgetProperty (widgetData, VelmoraIds::tableColour);
    const auto soundFile = getWidgetStringProperty (widgetData, VelmoraIds::file);
    const auto fileMode = soundFile.isNotEmpty();

    if (fileMode)
    {
        // The file's view is added before the function tables, under number 0, and must exist
        // before setFile can fill it. A relative name is looked up from the current working
        // directory, while an absolute path is used as it is.
        manager.addTable (tableColourAt (colours, 0), 1, ampRange, 0, this);
        manager.setFile (juce::File::getCurrentWorkingDirectory().getChildFile (soundFile));
    }

    tableNumbers = getWidgetProperty (widgetData, VelmoraIds::tableNumber);
    const auto numbers = listOf (tableNumbers);

    // The index is the position in the list, not the count of views added. If the second of three
    // tables cannot be read and is skipped, the third still gets the third colour.
    for (int i = 0; i < numbers.size(); ++i)
        addFunctionTable (i, (int) numbers.getReference (i));

    tableColours = colours;

    auto config = listOf (getWidgetProperty (widgetData, VelmoraIds::tableConfig));

    // The file's view sits in front of the function tables, so the configuration gets a matching
    // entry in front: [1, 2] becomes [0, 1, 2].
    if (fileMode)
        config.insert (0, 0);

    // Comes after all tables have been added, so that the configuration meets the complete set.
    manager.setTableConfig (juce::var (config));
    manager.setScrollbarMargins();

    const auto startPos = getWidgetNumberProperty (widgetData, VelmoraIds::startPos);
    const auto endPos = getWidgetNumberProperty (widgetData, VelmoraIds::endPos);

    // A start of -1 or an end of 0 leaves the views at the range they already have; 0 to 512 is
    // applied.
    if (startPos > -1.0f && endPos > 0.0f)
        manager.setRange (startPos, endPos);

    manager.setGridColour (fileMode ? juce::Colours::transparentBlack : getWidgetColour (widgetData, VelmoraIds::tableGridColour));
    manager.setBackgroundColour (getWidgetColour (widgetData, VelmoraIds::tableBackgroundColour));
    manager.setFill (getWidgetNumberProperty (widgetData, VelmoraIds::fill) != 0.0f);

    juce::Array<juce::Colour> gradientColours;

    for (const auto& colour : listOf (colours))
        gradientColours.add (colourFromText (colour.toString()));

    manager.setGradientColours (gradientColours);

    if ((int) getWidgetNumberProperty (widgetData, VelmoraIds::active) != 1)
        manager.setHandlesVisible (false);
}

std::unique_ptr<juce::Component> VelmoraGenTable::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraGenTable> (widgetTree, &widgetHost);
}

VelmoraGenTable::~VelmoraGenTable()
{
    widgetData.removeListener (this);
}

//==============================================================================
juce::Array<float, juce::CriticalSection> VelmoraGenTable::readTable (int tableNumber)
{
    // Without a host the result is an empty array, which addFunctionTable takes as a reason to add
    // no view.
    return host != nullptr ? host->getTableFloats (tableNumber) : juce::Array<float, juce::CriticalSection>();
}

void VelmoraGenTable::showAsWaveform (int tableNumber)
{
    // Draws what tableValues holds now, so the caller must have read the table into it first. The
    // last argument lets the buffer keep its memory when the next table is no larger.
    tableBuffer.setSize (1, tableValues.size(), false, false, true);
    tableBuffer.clear();
    tableBuffer.copyFrom (0, 0, tableValues.getRawDataPointer(), tableValues.size());
    // Passes a copy, so the shared buffer can be refilled for the next table without touching what
    // was handed over.
    manager.setWaveform (juce::AudioBuffer<float> (tableBuffer), tableNumber);
}

void VelmoraGenTable::addFunctionTable (int index, int tableNumber)
{
    tableValues = readTable (tableNumber);

    // Numbers of 0 or below, tables without values and a missing host add no view. The host is
    // used without further checks after this point.
    if (tableNumber <= 0 || tableValues.isEmpty() || host == nullptr)
        return;

    const auto statement = host->getTableStatement (tableNumber);
    // The fifth entry is read as the routine number: f, 1, 0, 1024, 10 gives 10. A shorter
    // statement gives 0, which is handled like a routine with handles if the table is short
    // enough.
    const auto gen = statement.size() >= 5 ? statement[4].getIntValue() : 0;
    const auto isLong = tableValues.size() >= firstWaveformSize;

    // A long table is added as routine 1 whatever its statement says, in line with the waveform
    // branch it takes below. The view must exist before its values are set, as they are addressed
    // by table number.
    manager.addTable (tableColourAt (getWidgetProperty (widgetData, VelmoraIds::tableColour), index), isLong ? 1 : gen, ampRange,
                      tableNumber, this);

    // The absolute value makes routine -1 count as routine 1, so both are drawn as plain
    // waveforms. Other routines get handles from their statement, but only in tables below the
    // waveform size.
    if (std::abs (gen) != 1 && ! isLong)
    {
        manager.setWaveform (tableValues, tableNumber, true);

        if (getWidgetNumberProperty (widgetData, VelmoraIds::zoom) != 0.0f)
            manager.setZoomFactor (getWidgetNumberProperty (widgetData, VelmoraIds::zoom));

        manager.setHandlesFromStatement (statement, tableNumber);
    }
    else
    {
        showAsWaveform (tableNumber);
        manager.setZoomFactor (getWidgetNumberProperty (widgetData, VelmoraIds::zoom));
    }

    manager.setOutlineThickness (getWidgetNumberProperty (widgetData, VelmoraIds::outlineThickness));
}

void VelmoraGenTable::rereadTables()
{
    for (const auto& element : listOf (tableNumbers))
    {
        const auto n = (int) element;
        tableValues = readTable (n);
        auto* table = manager.getTable (n);

        if (table == nullptr)
            continue;

        // Picks the same kind of drawing by size as the first load did. Short tables get their
        // handles rebuilt too, because the statement may have changed together with the values.
        if (table->tableSize < firstWaveformSize)
        {
            manager.setWaveform (tableValues, n, false);
            manager.setHandlesFromStatement (host != nullptr ? host->getTableStatement (n) : juce::StringArray(), n);
        }
        else
        {
            showAsWaveform (n);
        }
    }
}

//==============================================================================
void VelmoraGenTable::resized()
{
    manager.setBounds (getLocalBounds());
}

void VelmoraGenTable::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // While the flag is 1, a change of any property rereads the tables and nothing else is applied
    // in that call.
    if ((int) getWidgetNumberProperty (widgetData, VelmoraIds::update) == 1)
    {
        rereadTables();
        return;
    }

    manager.setGridColour (getWidgetColour (widgetData, VelmoraIds::tableGridColour));
    manager.setBackgroundColour (getWidgetColour (widgetData, VelmoraIds::tableBackgroundColour));
    manager.setFill (getWidgetNumberProperty (widgetData, VelmoraIds::fill) != 0.0f);
    manager.repaint();

    const auto scrubber = listOf (getWidgetProperty (widgetData, VelmoraIds::scrubberPosition));

    // The list holds the position and then the table number, so [100, 2] moves the scrubber of
    // table 2 to point 100. Shorter lists are ignored, and an unchanged position is not sent
    // again.
    if (scrubber.size() > 1 && (double) scrubber.getReference (0) != scrubberPosition)
    {
        scrubberPosition = (double) scrubber.getReference (0);
        manager.setScrubberPosition (scrubberPosition, (int) scrubber.getReference (1));
    }

    manager.setHandlesVisible (getWidgetNumberProperty (widgetData, VelmoraIds::active) != 0.0f);

    const auto newRange = getWidgetProperty (widgetData, VelmoraIds::ampRange);

    if (differ (newRange, ampRange))
    {
        ampRange = newRange;
        manager.setAmpRanges (ampRange);

        // An empty statement makes the table rebuild its handles from its own, in the new range.
        if (const auto* entries = ampRange.getArray(); entries != nullptr && entries->size() > 2)
            manager.setHandlesFromStatement (juce::StringArray (juce::String()), (int) entries->getReference (2));
    }

    const auto startPos = getWidgetNumberProperty (widgetData, VelmoraIds::startPos);
    const auto endPos = getWidgetNumberProperty (widgetData, VelmoraIds::endPos);

    // The last applied pair is remembered, so changes of other properties do not throw away a
    // position the user has scrolled to.
    if (startPos != rangeStart || endPos != rangeEnd)
    {
        manager.setRange (startPos, endPos);
        rangeStart = startPos;
        rangeEnd = endPos;
    }

    const auto newZoom = getWidgetNumberProperty (widgetData, VelmoraIds::zoom);

    // A zoom above 0 brings the scroll bars and zoom buttons, while 0 or less takes them away. As
    // only a new value gets here, other property changes leave the zoom the user has chosen.
    if (newZoom != zoom)
    {
        zoom = newZoom;
        manager.setZoomFactor (zoom);
        manager.showScrollbars (zoom > 0.0f);
        manager.showZoomButtons (zoom > 0.0f);
    }

    const auto colours = getWidgetProperty (widgetData, VelmoraIds::tableColour);

    if (differ (colours, tableColours))
    {
        tableColours = colours;
        manager.setTableColours (tableColours);
    }

    updateCommonProperties (this, widgetData, false, property);
}

void VelmoraGenTable::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* table = dynamic_cast<GenTable*> (source);

    // The edit is taken even when a later message (a hover) is what the merged message now says.
    if (table == nullptr || host == nullptr || ! table->takePendingTableUpdate())
        return;

    FunctionTableEdit edit;
    edit.tableNumber = table->tableNumber;
    edit.tableSize = table->getNumValues();
    edit.genNumber = table->signedGenRoutine;

    for (const auto field : table->getHandlePfields())
        edit.handleValues.push_back (field);

    // The engine's own result is shown, so the view never drifts from what plays.
    const auto values = host->updateFunctionTable (edit);

    // An empty result leaves the curve as the user drew it. The values go straight to the table
    // that sent the message, so no lookup by number is needed.
    if (! values.isEmpty())
        table->setWaveform (values, false);
}
