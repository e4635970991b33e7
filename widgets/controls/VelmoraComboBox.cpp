/*
 * Fills a drop-down from zoom levels, a text file, the node's texts, a folder or a preset file,
 * and keeps its selection in step with the node's "value". populateItems picks the source, then
 * the selection is restored, because refilling drops it. String and preset combos answer their own
 * choices in comboBoxChanged, which writes "value"; that change returns through
 * valueTreePropertyChanged, where the channel is updated. The remaining combos are handed to the
 * host's attachment and count their items from 1.
 */
#include "VelmoraComboBox.h"

#include "ItemLists.h"
#include "ListingBound.h"
#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace
{
namespace Ids = VelmoraIds;

const juce::Identifier isPresetComboProperty{ "isPresetCombo" };

// The order matters: entry i becomes item id i + 1, so "100%" is id 3, and the host's zoom index
// is used as such an id.
const char* const zoomTexts[]{ "50%", "75%", "100%", "125%", "150%", "175%", "200%" };

juce::Justification justificationForAlign (const juce::String& align)
{
    if (align == "left")
        return juce::Justification::left;

    if (align == "centre")
        return juce::Justification::centred;

    // An empty or unknown alignment ends up here too; the comparison is case-sensitive, so "Left"
    // also gives right.
    return juce::Justification::right;
}

/** The file name a folder entry's path ends in, with its extension. */
juce::String fileNameOf (const juce::String& path)
{
    // A position of -1 arrives here as an empty path and must stay an empty text, which tells the
    // channel that nothing is chosen.
    return path.isEmpty() ? juce::String() : juce::File (path).getFileName();
}

/** The name a folder entry is listed under: its name without extension, or its whole name when
    that is all extension (".wav"), so that every entry makes an item.
*/
juce::String itemNameOf (const juce::String& path)
{
    const juce::File file (path);
    const auto name = file.getFileNameWithoutExtension();
    return name.isNotEmpty() ? name : file.getFileName();
}

juce::var toVarArray (const juce::StringArray& texts)
{
    // A juce::var holds a list as an array of vars, so the texts are wrapped one by one, in order
    // and with empty ones kept.
    juce::Array<juce::var> elements;

    for (const auto& text : texts)
        elements.add (text);

    return elements;
}
} // namespace

//==============================================================================
VelmoraComboBox::VelmoraComboBox (juce::ValueTree widgetTree, WidgetHost* owningHost)
    : juce::ComboBox (juce::String())
    , VelmoraWidgetBase (owningHost)
    , widgetData (widgetTree)
{
    widgetData.addListener (this);

    applyColours (widgetData, true);
    popupText = getWidgetStringProperty (widgetData, Ids::popupText);
    setTooltip (popupText);

    setEditableText (false);
    setTextWhenNothingSelected ({});
    setWantsKeyboardFocus (false);
    getProperties().set (isPresetComboProperty, false);

    loadCommonProperties (this, widgetData);

    fileType = getWidgetStringProperty (widgetData, Ids::fileType);
    isZoomChooser = getWidgetStringProperty (widgetData, Ids::mode) == "resize";

    // The type's default items stand for nothing once the items come from files.
    if (fileType.isNotEmpty())
        setWidgetStringProperty (widgetData, Ids::text, {});

    // The kind is known before the first filling, which shows the item the value names by it.
    isPresetCombo = ! isZoomChooser && fileType.contains ("snaps");
    // The kinds exclude each other: zoom wins over presets and presets over strings. A "*.snaps"
    // combo whose channel type is "string" is therefore a preset combo, and one with no flag set
    // treats its value as an item number.
    isStringCombo = ! isZoomChooser && ! isPresetCombo && getWidgetStringProperty (widgetData, Ids::channelType) == "string";

    populateItems (widgetData);

    if (isZoomChooser)
        return;

    if (isStringCombo)
    {
        valueText = getWidgetStringProperty (widgetData, Ids::value);
        folder = readFolder (widgetData);

        // Files are listed without extension, so a value "kick.wav" that exists in the folder must
        // become "kick" before it is looked up.
        if (folder.getChildFile (valueText).existsAsFile())
            valueText = folder.getChildFile (valueText).getFileNameWithoutExtension();

        // A value that names no item shows no selection, and the channel learns that nothing is chosen.
        const auto position = itemTexts.indexOf (valueText);
        setSelectedItemIndex (position, juce::dontSendNotification);

        if (position < 0)
            setSelectedId (0, juce::dontSendNotification);

        // The channel receives the file name with its extension for items that come from files,
        // such as "kick.wav" for the item "kick", and the item's own text otherwise.
        if (host != nullptr)
            host->sendStringToChannel (channel, fileType.isNotEmpty() ? fileNameOf (filePaths[position]) : itemTexts[position]);
    }
    else if (isPresetCombo)
    {
        getProperties().set (isPresetComboProperty, true);
        selectPresetFromCurrentName (true);
    }
    else
    {
        if (host != nullptr)
            host->sendValueToChannel (channel, (float) value);

        // The value counts from 1 and the index from 0: 3 selects index 2, and 0 gives -1, which
        // selects nothing.
        setSelectedItemIndex (value - 1, juce::dontSendNotification);
    }

    if (host != nullptr)
        lookAndFeel.customFont = host->getCustomFont();

    setLookAndFeel (&lookAndFeel);
}

VelmoraComboBox::~VelmoraComboBox()
{
    widgetData.removeListener (this);
    // lookAndFeel is destroyed before the ComboBox base, which must no longer point to it by then.
    setLookAndFeel (nullptr);
}

// Decided from the node alone, so it can be asked without a combo box. True means that a choice is
// a text or preset name rather than a number for a host parameter.
bool VelmoraComboBox::handlesOwnChoices (juce::ValueTree widgetTree)
{
    return getWidgetStringProperty (widgetTree, Ids::fileType).contains ("snaps") || getWidgetStringProperty (widgetTree, Ids::channelType).contains ("string");
}

std::unique_ptr<juce::Component> VelmoraComboBox::create (WidgetHost& owningHost, juce::ValueTree widgetTree)
{
    auto comboBox = std::make_unique<VelmoraComboBox> (widgetTree, &owningHost);

    // One route only: the combo listens to itself, or the host attaches it. On the second route
    // comboBoxChanged is not registered here.
    if (handlesOwnChoices (widgetTree))
        comboBox->addListener (comboBox.get());
    else
        owningHost.attachComboBox (*comboBox, widgetTree);

    return comboBox;
}

//==============================================================================
void VelmoraComboBox::applyColours (juce::ValueTree tree, bool allOfThem)
{
    const auto colour = getWidgetColour (tree, Ids::colour);
    const auto fontColour = getWidgetColour (tree, Ids::fontColour);
    setColour (juce::ComboBox::backgroundColourId, colour);
    setColour (juce::ComboBox::textColourId, fontColour);

    // Changes after creation take the menu's background from "menuColour" and leave its text and
    // highlight colours untouched.
    if (! allOfThem)
    {
        setColour (juce::PopupMenu::backgroundColourId, getWidgetColour (tree, Ids::menuColour));
        return;
    }

    // At creation the menu reverses the box's colours: a lightened font colour lies behind text in
    // the box's background colour, and the highlighted row swaps to that background.
    setColour (juce::PopupMenu::backgroundColourId, fontColour.brighter (0.8f));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, colour);
    setColour (juce::PopupMenu::textColourId, colour);
    setColour (juce::PopupMenu::highlightedTextColourId, colour.darker (0.4f));
}

void VelmoraComboBox::applyJustification (juce::ValueTree tree)
{
    const auto justification = justificationForAlign (getWidgetStringProperty (tree, Ids::align));

    // Each refill passes through here, so an unchanged alignment is skipped to spare a repaint.
    if (justification.getFlags() != getJustificationType().getFlags())
    {
        setJustificationType (justification);
        repaint();
    }
}

juce::File VelmoraComboBox::readFolder (juce::ValueTree tree)
{
    // Besides returning the folder this records its expanded text in currentFolderText, so a call
    // that ignores the result still has an effect.
    currentFolderText = expandUserDirectoryTokens (getWidgetStringProperty (tree, Ids::currentDir));
    return resolveDocumentPath (currentFolderText, {});
}

void VelmoraComboBox::populateItems (juce::ValueTree tree)
{
    applyJustification (tree);

    if (getWidgetStringProperty (tree, Ids::mode) == "resize")
    {
        populateZoomList (tree);
        return;
    }

    // Only one source fills the menu, so the lists of the previous one are emptied first; old file
    // paths would otherwise be paired with new item positions.
    presetNames.clear();
    filePaths.clear();

    const auto currentFileType = getWidgetStringProperty (tree, Ids::fileType);

    // The order sets the precedence: a node with both a "file" and the file type "*.wav" lists the
    // lines of the text file, not the folder.
    if (getWidgetStringProperty (tree, Ids::file).isNotEmpty())
        populateFromTextFile (tree);
    else if (currentFileType.isEmpty())
        populateFromTexts (tree);
    else if (currentFileType.contains (".snaps"))
        populateFromPresetFile (tree);
    else
        populateFromFolder (tree);

    // New items come without a selection, while the value and the channel still hold the choice.
    showValueItem (tree);
}

void VelmoraComboBox::showValueItem (juce::ValueTree tree)
{
    // Shown without a message: the value is the choice already, so nothing goes to the host or the channel.
    if (isPresetCombo)
    {
        auto name = host != nullptr ? host->getCurrentPresetName() : juce::String();

        // The host's current preset is preferred, but only if this list holds it; otherwise the
        // node's value is tried.
        if (! presetNames.contains (name))
            name = getWidgetStringProperty (tree, Ids::value);

        // A name in neither place gives -1 + 1 = 0, the id that clears the selection.
        setSelectedId (presetNames.indexOf (name) + 1, juce::dontSendNotification);
        // Fresh menu items carry no action, so it has to be attached again after each refill.
        attachReapplyAction();
    }
    else if (isStringCombo)
    {
        setSelectedItemIndex (locateStringValue (tree), juce::dontSendNotification);
    }
    else
    {
        setSelectedItemIndex (IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::value)) - 1, juce::dontSendNotification);
    }
}

void VelmoraComboBox::populateZoomList (juce::ValueTree tree)
{
    clear (juce::sendNotificationAsync);

    for (int i = 0; i < (int) std::size (zoomTexts); ++i)
        addItem (zoomTexts[i], i + 1);

    const auto zoomIndex = host != nullptr ? host->getZoomIndex() : -1;
    // A zoom index of -1 means that the host has none to offer, and the node's value is then taken
    // as the item id.
    const auto idToSelect = zoomIndex != -1 ? zoomIndex : IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::value));
    // The message goes out after the current call has returned, so a listener added right after
    // construction still hears it.
    setSelectedId (idToSelect, juce::sendNotificationAsync);
}

void VelmoraComboBox::clearItems()
{
    // Silent, because emptying the menu for a refill is not a choice by the user. The items,
    // itemTexts and listingWasCut describe one listing and are reset together, as
    // populateFromFolder compares against all of them.
    clear (juce::dontSendNotification);
    itemTexts.clear();
    listingWasCut = false;
}

void VelmoraComboBox::populateFromTextFile (juce::ValueTree tree)
{
    // A relative "file" is resolved from the folder of csdFile, whereas readFolder passes no
    // document folder.
    const auto documentFolder = juce::File (csdFile).getParentDirectory();
    const auto lines = ItemLists::readTextLines (resolveDocumentPath (getWidgetStringProperty (tree, Ids::file), documentFolder));

    clearItems();

    for (const auto& item : ItemLists::numberEntries (lines))
    {
        addItem (item.text, item.id);
        // Added in step with the items, so a position found in itemTexts can be passed to
        // setSelectedItemIndex.
        itemTexts.add (item.text);
    }
}

void VelmoraComboBox::populateFromTexts (juce::ValueTree tree)
{
    const auto entries = ItemLists::getTextEntries (tree);

    clearItems();

    if (! ItemLists::holdsSubmenus (entries))
    {
        for (const auto& item : ItemLists::numberEntries (entries))
        {
            addItem (item.text, item.id);
            itemTexts.add (item.text);
        }

        return;
    }

    for (const auto& group : ItemLists::groupIntoSubmenus (entries))
    {
        juce::PopupMenu submenu;

        for (const auto& item : group.items)
            submenu.addItem (item.id, item.text);

        // ComboBox has no call of its own for nested menus, so they go into its root menu. It
        // searches sub-menus when it looks up an id, so their items can be selected like others.
        getRootMenu()->addSubMenu (group.name, submenu, true);
    }
}

void VelmoraComboBox::populateFromFolder (juce::ValueTree tree)
{
    folder = readFolder (tree);
    fileType = getWidgetStringProperty (tree, Ids::fileType);
    const auto entries = ItemLists::listFolderEntries (folder, fileType);
    // Replaced even if the menu is kept below: when "kick.wav" gives way to "kick.aif" the item is
    // still "kick", but its path must be the new one.
    filePaths = entries.paths;

    juce::StringArray names;

    for (const auto& path : filePaths)
        names.add (itemNameOf (path));

    // An unchanged folder keeps its menu, so the selection survives a refresh.
    if (names == itemTexts && getNumItems() == names.size() && entries.wasCut == listingWasCut)
        return;

    clearItems();
    itemTexts = names;

    for (int i = 0; i < names.size(); ++i)
        addItem (names[i], i + 1);

    // A heading, not an item: it names no file and cannot be chosen.
    listingWasCut = entries.wasCut;

    if (listingWasCut)
        addSectionHeading (ListingBound::cutMarker);
}

void VelmoraComboBox::populateFromPresetFile (juce::ValueTree tree)
{
    presetFile = ItemLists::locatePresetFile (getWidgetStringProperty (tree, Ids::fileType), juce::File (csdFile));
    // Emptied before the file is read, so an unreadable preset file leaves an empty menu instead
    // of the previous presets.
    clearItems();

    const auto names = ItemLists::readPresetNames (presetFile);

    // No list differs from an empty list: here the node's texts and the host's current preset stay
    // as they are, while an empty list goes on to clear the current preset.
    if (! names.has_value())
        return;

    presetNames = *names;

    // Sorting, which ignores case, must come before the numbering, since getPresetNameForId turns
    // id k back into presetNames[k - 1].
    if (IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::sort)) == 1)
        presetNames.sort (true);

    for (const auto& item : ItemLists::numberEntries (presetNames))
        addItem (item.text, item.id);

    setWidgetProperty (tree, Ids::text, toVarArray (presetNames));

    if (presetNames.isEmpty() && host != nullptr)
        host->setCurrentPresetName ({});
}

//==============================================================================
juce::String VelmoraComboBox::getPresetNameForId (int itemId) const
{
    // Ids count every preset of the file, named or not, so an empty name shifts no other.
    return presetNames[itemId - 1];
}

void VelmoraComboBox::selectPresetFromCurrentName (bool atCreation)
{
    auto name = host != nullptr ? host->getCurrentPresetName() : juce::String();

    // At creation the node's value stands in for a current preset; later an empty name means
    // that no preset is current, and nothing changes.
    if (atCreation && name.isEmpty())
        name = getWidgetStringProperty (widgetData, Ids::value);
    else if (name.isEmpty())
        return;

    const auto position = presetNames.indexOf (name);

    // A name the file does not hold falls back to the first preset: with "Bass" and "Lead" listed,
    // "Old" becomes "Bass". With an empty list the name is kept as it is.
    if (position < 0 && ! presetNames.isEmpty())
        name = presetNames[0];

    if (host != nullptr)
    {
        host->setCurrentPresetName (name);
        host->sendStringToChannel (channel, name);
    }

    // The same fallback for the selection: -1 is raised to 0 and gives id 1. With no presets that
    // id matches no item, so nothing is selected.
    setSelectedId (juce::jmax (position, 0) + 1, juce::dontSendNotification);
    attachReapplyAction();
}

void VelmoraComboBox::showCurrentPreset (const juce::String& presetName)
{
    // Shown without a selection message: a refresh after saving or removing a preset must not
    // load a preset over what the user has set.
    const auto position = presetNames.indexOf (presetName);

    // A name outside the list is still displayed, but as bare text without a selected item, so
    // attachReapplyAction then removes the actions from the items.
    if (position >= 0)
        setSelectedId (position + 1, juce::dontSendNotification);
    else
        setText (presetName, juce::dontSendNotification);

    if (host != nullptr)
        host->sendStringToChannel (channel, presetName);

    attachReapplyAction();
}

// JUCE sends no change message when the item already selected is picked again, so that one item
// gets an action that reloads its preset. Other items must have none, or choosing them would load
// twice, once here and once through comboBoxChanged. It must therefore run again after each change
// of selection.
void VelmoraComboBox::attachReapplyAction()
{
    const auto selectedId = getSelectedId();
    // The action may be called after the combo box has gone, so it holds a pointer that turns null
    // instead of a plain this.
    juce::Component::SafePointer<VelmoraComboBox> safeThis (this);

    for (juce::PopupMenu::MenuItemIterator items (*getRootMenu(), false); items.next();)
    {
        auto& item = items.getItem();

        // Headings and separators have id 0, as does an empty selection, so without the second
        // test they would match when nothing is selected.
        if (item.itemID == selectedId && selectedId != 0)
            item.action = [safeThis]
            {
                if (safeThis != nullptr)
                    safeThis->reapplySelectedPreset();
            };
        else
            item.action = nullptr;
    }
}

void VelmoraComboBox::reapplySelectedPreset()
{
    // With nothing selected the id is 0, which reads index -1, and juce::StringArray answers that
    // with an empty string.
    const auto name = getPresetNameForId (getSelectedId());

    if (host != nullptr)
    {
        host->restorePreset (name, presetFile.getFullPathName());
        host->sendStringToChannel (channel, name);
    }

    setWidgetStringProperty (widgetData, Ids::value, name);
}

void VelmoraComboBox::comboBoxChanged (juce::ComboBox*)
{
    // Zoom levels are neither presets nor channel texts, so nothing is written for them.
    if (getWidgetStringProperty (widgetData, Ids::mode) == "resize")
        return;

    const auto currentFileType = getWidgetStringProperty (widgetData, Ids::fileType);
    const auto position = getSelectedItemIndex();

    if (currentFileType.contains ("snaps") || currentFileType == "preset")
    {
        // Taken before the node is written or a preset restored, so that it can tell afterwards
        // whether this object still exists.
        juce::Component::SafePointer<VelmoraComboBox> safeThis (this);
        const auto name = getPresetNameForId (getSelectedId());

        if (host != nullptr)
        {
            host->sendStringToChannel (channel, name);
            // The host must know the new name before "value" is written: that write leads to
            // selectPresetFromCurrentName, which reads the name back from the host and would
            // otherwise select the previous preset again.
            host->setCurrentPresetName (name);
        }

        setWidgetStringProperty (widgetData, Ids::value, name);

        if (host != nullptr)
            host->restorePreset (name, presetFile.getFullPathName());

        // Restoring a preset may rebuild the editor.
        if (safeThis != nullptr)
            attachReapplyAction();

        return;
    }

    if (! getWidgetStringProperty (widgetData, Ids::channelType).contains ("string"))
        return;

    // The reaction to the new "value" writes the channel.
    setWidgetStringProperty (widgetData, Ids::value,
                             currentFileType.isNotEmpty() ? fileNameOf (filePaths[position]) : itemTexts[position]);
}

//==============================================================================
int VelmoraComboBox::locateStringValue (juce::ValueTree tree)
{
    // Quotation marks around a value are dropped, so a quoted name finds the same item as a bare
    // one.
    valueText = getWidgetStringProperty (tree, Ids::value).removeCharacters ("\"");
    folder = readFolder (tree);
    auto lookFor = valueText;

    // An empty value is excluded because it names no file. For an existing file the two texts
    // part: "kick.wav" stays in valueText for the channel, while "kick" is looked up among the
    // items. An absolute path works too, since getChildFile then ignores the folder, and is
    // shortened to its file name.
    if (const auto named = folder.getChildFile (valueText); valueText.isNotEmpty() && named.existsAsFile())
    {
        valueText = named.getFileName();
        lookFor = named.getFileNameWithoutExtension();
    }

    return itemTexts.indexOf (lookFor);
}

void VelmoraComboBox::applyStringValue (juce::ValueTree tree)
{
    // A position of -1 shows no selection.
    setSelectedItemIndex (locateStringValue (tree), juce::dontSendNotification);

    // Sent whether or not an item matched, so the channel follows the node's value even while the
    // box shows no selection.
    if (host != nullptr)
        host->sendStringToChannel (channel, valueText);
}

void VelmoraComboBox::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        // Each kind reads the change differently. A preset combo takes it as a prompt to show the
        // host's current preset, a string combo as the name of an item or file, and the others as
        // an item number, announced to listeners only while "update" is 1.
        if (isPresetCombo)
            selectPresetFromCurrentName (false);
        else if (isStringCombo)
            applyStringValue (tree);
        else
            setSelectedItemIndex (IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::value)) - 1,
                                  IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::update)) == 1 ? juce::sendNotificationAsync
                                                                                                                        : juce::dontSendNotification);

        repaint();
        return;
    }

    updateCommonProperties (this, tree, false, property);
    applyColours (tree, false);

    const auto tooltip = getCurrentPopupText (tree);
    setTooltip (tooltip);

    if ((property == Ids::currentDir || property == Ids::populate || property == Ids::update) && ! isPresetCombo)
    {
        populateItems (tree);
        // Called for currentFolderText alone, because filling from texts or a text file does not
        // always read the folder.
        readFolder (tree);
    }

    // While "automatable" is 0, a change of any property but "value" refills the menu.
    if ((property == Ids::text && isStringCombo) || IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::automatable)) == 0)
        populateItems (tree);

    if (IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, Ids::refreshFiles)) == 1)
    {
        // A one-time request, cleared before the refill: the write notifies this method again, and
        // that nested call must already find 0.
        setWidgetNumberProperty (tree, Ids::refreshFiles, 0.0f);
        populateItems (tree);
    }

    repaint();
}
