/*
 * Fills a scrolling list from one of four sources and turns a chosen row into a channel value, a
 * stored string or a restored preset. populateItems rebuilds the rows, and the constructor then
 * picks the starting row for the list's kind: string, preset or numeric. Clicks end in chooseRow.
 * A string list only stores its choice in the node there; the change comes back through
 * valueTreePropertyChanged to applyStringValue, which sends it. Row numbers start at 0 inside and
 * at 1 in the node and channel. For a folder listing, itemTexts and filePaths must stay in step,
 * since one row number indexes both.
 */
#include "VelmoraListBox.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"
#include "widgets/controls/ItemLists.h"
#include "widgets/controls/ListingBound.h"

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;

/** The "fileType" words that name the document's own preset file. */
bool namesDocumentPresets (const juce::String& type)
{
    return type == "preset" || type == "*.snaps" || type == ".snaps" || type == "snaps";
}

// Wider than namesDocumentPresets: "mine.snaps" makes a preset list too, but getPresetFile then
// passes that name on instead of "*.snaps". Both tests are case-sensitive.
bool namesPresets (const juce::String& type)
{
    return type.contains ("snaps") || type == "preset";
}
} // namespace

VelmoraListBox::VelmoraListBox (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    addAndMakeVisible (listBox);
    listBox.setRowHeight (20);
    listBox.setModel (this);

    getProperties().set ("isPresetCombo", false);

    readColours (widgetData);
    setName (getWidgetStringProperty (widgetData, Ids::name));
    widgetData.addListener (this);

    loadCommonProperties (this, widgetData);

    // Both flags must be set before populateItems runs, because it reads isStringList to decide
    // whether a "snaps" type means preset names or a plain folder listing.
    isStringList = getWidgetStringProperty (widgetData, Ids::channelType) == "string";
    isPresetList = ! isStringList && namesPresets (getWidgetStringProperty (widgetData, Ids::fileType));
    populateItems (widgetData);
    // Kept so that valueTreePropertyChanged can tell when the folder has changed and the rows must
    // be read again.
    currentFolderText = expandUserDirectoryTokens (getWidgetStringProperty (widgetData, Ids::currentDir));

    numberOfClicks = truncateToInt (getWidgetNumberProperty (widgetData, Ids::numberOfClicks));
    setLookAndFeel (&lookAndFeel);

    if (isStringList)
    {
        fileType = getWidgetStringProperty (widgetData, Ids::fileType);

        if (fileType.isNotEmpty())
            setWidgetStringProperty (widgetData, Ids::text, {});

        valueText = getWidgetStringProperty (widgetData, Ids::value);

        // The starting value is sent even when it matches no row; "-1" stands for no choice and is
        // not sent.
        if (valueText != "-1" && host != nullptr)
            host->sendStringToChannel (channel, valueText);

        const auto row = itemTexts.indexOf (valueText);

        // The value names no row: nothing to choose.
        if (row >= 0)
            chooseRow (row);
    }
    else if (isPresetList)
    {
        getProperties().set ("isPresetCombo", true);
        // Value 3 selects row 2, and values of 1 or less select row 0. This only highlights the
        // row: no preset is restored while the widget is being built.
        listBox.selectRow (juce::jmax (truncateToInt (getWidgetNumberProperty (widgetData, Ids::value)) - 1, 0));
    }
    else
    {
        if (host != nullptr)
            host->sendValueToChannel (channel, (float) truncateToInt (getWidgetNumberProperty (widgetData, Ids::value)));

        showValueRow (widgetData);
    }

    listBox.setColour (juce::ListBox::backgroundColourId, colourFromText (colour));
    listBox.setBounds (0, 0, getWidth(), getHeight());

    if (host != nullptr)
        if (auto typeface = host->getCustomTypeface())
            font = juce::Font (typeface);
}

VelmoraListBox::~VelmoraListBox()
{
    widgetData.removeListener (this);
    // The list box holds a pointer to this object as its model, and the look-and-feel is a member
    // that is destroyed before the Component base. Both links are cut while everything they point
    // to still exists.
    listBox.setModel (nullptr);
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraListBox::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraListBox> (widgetTree, &widgetHost);
}

void VelmoraListBox::readColours (juce::ValueTree tree)
{
    highlightColour = getWidgetStringProperty (tree, Ids::highlightColour);
    colour = getWidgetStringProperty (tree, Ids::colour);
    fontColour = getWidgetStringProperty (tree, Ids::fontColour);
}

//==============================================================================
juce::File VelmoraListBox::getPresetFile() const
{
    const auto type = getWidgetStringProperty (widgetData, Ids::fileType);
    return ItemLists::locatePresetFile (namesDocumentPresets (type) ? juce::String ("*.snaps") : type, juce::File (csdFile));
}

void VelmoraListBox::readFolderEntries (juce::ValueTree tree)
{
    const auto dir = expandUserDirectoryTokens (getWidgetStringProperty (tree, Ids::currentDir));
    // juce::File expects an absolute path, so a document path that is not absolute falls back to
    // the working folder.
    const auto documentFolder = juce::File::isAbsolutePath (csdFile) ? juce::File (csdFile).getParentDirectory()
                                                                     : juce::File::getCurrentWorkingDirectory();
    const auto inWorkingFolder = juce::File::getCurrentWorkingDirectory().getChildFile (dir);

    // For "kits", a "kits" in the working folder wins if it exists; otherwise the one beside the
    // document is used, without checking that it exists. An absolute path is taken as it stands by
    // getChildFile.
    if (dir.isNotEmpty() && inWorkingFolder.exists())
        folder = inWorkingFolder;
    else if (dir.isNotEmpty())
        folder = documentFolder.getChildFile (dir);
    else
        folder = documentFolder;

    fileType = getWidgetStringProperty (tree, Ids::fileType);
    const auto entries = ItemLists::listFolderEntries (folder, fileType);
    filePaths = entries.paths;
    listingWasCut = entries.wasCut;

    // Rows show names without extensions, so "kick.wav" and "kick.aif" both read "kick" and differ
    // only in filePaths.
    for (const auto& path : filePaths)
        itemTexts.add (juce::File (path).getFileNameWithoutExtension());
}

void VelmoraListBox::populateItems (juce::ValueTree tree)
{
    itemTexts.clear();
    filePaths.clear();
    presetNames.clear();
    listingWasCut = false;

    const auto textFile = getWidgetStringProperty (tree, Ids::file);
    const auto type = getWidgetStringProperty (tree, Ids::fileType);

    // The order sets the priority: a text file wins over "fileType", and the node's own text is
    // used only when both are empty.
    if (textFile.isNotEmpty())
    {
        itemTexts = ItemLists::readTextLines (juce::File::getCurrentWorkingDirectory().getChildFile (textFile));
    }
    else if (type.isEmpty())
    {
        for (const auto& entry : ItemLists::getTextEntries (tree))
            if (entry.isNotEmpty())
                itemTexts.add (entry);
    }
    else if (namesPresets (type) && ! isStringList)
    {
        // A preset list shows the preset names of its file, so that a row names the preset it restores.
        presetNames = ItemLists::readPresetNames (getPresetFile()).value_or (juce::StringArray());
        itemTexts = presetNames;
    }
    else
    {
        readFolderEntries (tree);
    }

    const auto align = getWidgetStringProperty (tree, Ids::align);
    // Text other than "left" or "centre", including an empty one, aligns right.
    justification = align == "left" ? juce::Justification::left : align == "centre" ? juce::Justification::centred
                                                                                    : juce::Justification::right;
    // The list box selects only rows it has counted, so it must take in the new row count before a
    // row is selected below.
    listBox.updateContent();

    // The list keeps the selected row numbers, while a string list's choice may have moved or gone.
    if (isStringList)
        showStringValueRow (tree);
}

void VelmoraListBox::showStringValueRow (juce::ValueTree tree)
{
    const auto value = getWidgetStringProperty (tree, Ids::value).removeCharacters ("\"");
    auto row = -1;

    if (value.isNotEmpty())
    {
        // The value holds a row's path (or a file's name, or a path from the working folder), or its text.
        const auto named = juce::File::getCurrentWorkingDirectory().getChildFile (value).getFullPathName();

        // Paths are tried before texts, and the first match wins. In a folder listing, "kick.wav"
        // matches by file name, while "kick" matches no file name and is found among the row
        // texts.
        for (int i = 0; i < filePaths.size() && row < 0; ++i)
            if (filePaths[i] == named || juce::File (filePaths[i]).getFileName() == value)
                row = i;

        if (row < 0)
            row = itemTexts.indexOf (value);
    }

    if (row >= 0)
        listBox.selectRow (row);
    else
        listBox.deselectAllRows();
}

void VelmoraListBox::showCurrentPreset (const juce::String&)
{
    listBox.selectRow (getNumRows() - 1);
}

//==============================================================================
int VelmoraListBox::getNumRows()
{
    // A cut listing ends in one more row that says so.
    return itemTexts.size() + (listingWasCut ? 1 : 0);
}

bool VelmoraListBox::isCutMarkerRow (int row) const
{
    return listingWasCut && row == itemTexts.size();
}

bool VelmoraListBox::refusesRow (int row)
{
    if (! isCutMarkerRow (row))
        return false;

    // The marker names no entry: it is neither chosen nor left highlighted.
    listBox.deselectRow (row);
    return true;
}

void VelmoraListBox::showValueRow (juce::ValueTree tree)
{
    // Value 3 names row 2. If a cut listing has 5 entries, value 6 gives row 5, which is the
    // marker, and is passed over.
    if (const auto row = truncateToInt (getWidgetNumberProperty (tree, Ids::value)) - 1; ! isCutMarkerRow (row))
        listBox.selectRow (row);
}

void VelmoraListBox::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    g.setFont (font);
    g.fillAll (colourFromText (rowIsSelected ? highlightColour : colour));
    g.setColour (colourFromText (fontColour));
    // JUCE may ask for a row past the end of the list; StringArray then returns an empty string,
    // so only the background shows.
    g.drawFittedText (isCutMarkerRow (rowNumber) ? ListingBound::cutMarker : itemTexts[rowNumber], { 0, 0, width, height }, justification, 0, 0.0f);
}

void VelmoraListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // refusesRow comes first so that a click on the marker clears its highlight even when the list
    // waits for a double click. With numberOfClicks at neither 1 nor 2, clicks highlight rows but
    // choose none.
    if (! refusesRow (row) && numberOfClicks == 1)
        chooseRow (row);
}

void VelmoraListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (! refusesRow (row) && numberOfClicks == 2)
        chooseRow (row);
}

void VelmoraListBox::chooseRow (int row)
{
    // Checked again here because chooseRow is public and can be called without going through the
    // click handlers.
    if (refusesRow (row))
        return;

    const auto type = getWidgetStringProperty (widgetData, Ids::fileType);

    if (isPresetList)
    {
        if (host != nullptr)
        {
            host->restorePreset (presetNames[row], getPresetFile().getFullPathName());
            host->sendValueToChannel (channel, (float) (row + 1));
        }
    }
    else if (! getWidgetStringProperty (widgetData, Ids::channelType).contains ("string"))
    {
        if (host != nullptr)
            host->sendValueToChannel (channel, (float) (row + 1));
    }
    else
    {
        // Nothing is sent from here: storing the value is what leads to applyStringValue and the
        // string channel.
        setWidgetStringProperty (widgetData, Ids::value, type.isNotEmpty() ? filePaths[row] : itemTexts[row]);
    }
}

//==============================================================================
void VelmoraListBox::applyStringValue (juce::ValueTree tree)
{
    valueText = getWidgetStringProperty (tree, Ids::value).removeCharacters ("\"");

    // An empty value leaves both the selection and the channel alone, while "-1" clears the
    // selection and sends nothing.
    if (valueText.isEmpty())
        return;

    if (valueText == "-1")
    {
        listBox.deselectAllRows();
        return;
    }

    const auto dir = expandUserDirectoryTokens (getWidgetStringProperty (tree, Ids::currentDir));
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    // A value that exists as a path moves the list to that entry's folder. The rows are rebuilt
    // before the lookup below, since the entry may not be in the old listing.
    if (dir.isNotEmpty() && workingFolder.getChildFile (valueText).exists())
    {
        const auto entry = workingFolder.getChildFile (valueText);
        valueText = entry.getFullPathName();
        setWidgetProperty (tree, Ids::currentDir, entry.getParentDirectory().getFullPathName());
        populateItems (tree);
    }

    // Rows carry bare names, so the path has to be reduced to one: "/kits/kick.wav" becomes
    // "kick". An absolute path passes this test whatever dir holds, because getChildFile returns
    // it unchanged.
    if (dir.isNotEmpty() && workingFolder.getChildFile (dir).getChildFile (valueText).exists())
        valueText = workingFolder.getChildFile (dir).getChildFile (valueText).getFileNameWithoutExtension();

    const auto row = itemTexts.indexOf (valueText);

    if (row >= 0)
        listBox.selectRow (row);

    // With a folder set, a found row sends its full path instead of the bare name used to find it.
    // With no folder set, the value goes out as it is, so a stored path stays a path.
    if (host != nullptr)
        host->sendStringToChannel (channel, dir.isNotEmpty() ? filePaths[row] : valueText);
}

void VelmoraListBox::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A value change only moves the selection or sends the string, so it returns before the rows
    // and colours are read again. A preset list ignores it, since its presets are restored through
    // chooseRow.
    if (property == Ids::value)
    {
        if (isPresetList)
            return;

        if (isStringList)
            applyStringValue (tree);
        else
            showValueRow (tree);

        return;
    }

    updateCommonProperties (this, tree, false, property);
    readColours (tree);

    if (getWidgetStringProperty (tree, Ids::currentDir) != currentFolderText || property == Ids::populate || property == Ids::text)
    {
        populateItems (tree);
        currentFolderText = expandUserDirectoryTokens (getWidgetStringProperty (tree, Ids::currentDir));
    }

    if (truncateToInt (getWidgetNumberProperty (tree, Ids::refreshFiles)) == 1)
        setWidgetNumberProperty (tree, Ids::refreshFiles, 0.0f);

    // readColours only replaces the stored colour texts; the rows show them once they are painted
    // again.
    listBox.repaint();
}

void VelmoraListBox::resized()
{
    listBox.setBounds (getLocalBounds());
}
