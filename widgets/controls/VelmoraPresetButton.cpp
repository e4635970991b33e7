/*
 * Drives a button whose click opens a menu for saving and restoring presets. A click lists the
 * preset files afresh, colours the menu and shows it asynchronously; the chosen id comes back
 * through handleMenuResult, which saves, opens the user folder or restores a listed file. Menu ids
 * and presetFiles belong together, since restoreListedPreset turns an id into an index in that
 * array. currentPresetFile remembers the last entry restored from the menu as the target of a
 * plain save. A new "value" in the node also restores a preset, through valueTreePropertyChanged.
 */
#include "VelmoraPresetButton.h"

#include "ButtonStyling.h"

#include "editor/DialogService.h"
#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/SystemOpener.h"
#include "widgets/WidgetColours.h"
#include "widgets/WidgetText.h"

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;

/** The preset file a path written in the node names (relative to the working folder, which the
    processor keeps at the document's folder); none for an empty path.
*/
juce::File presetFileOf (const juce::String& path)
{
    // The empty path is caught first because getChildFile would turn it into the working folder
    // itself. An absolute path is taken as it stands, since getChildFile ignores the parent for
    // one.
    return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

/** The file-save dialog: files only, with a warning before an existing file is replaced. */
constexpr int saveAsFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting;
} // namespace

VelmoraPresetButton::VelmoraPresetButton (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , revealFolder (&VelmoraPresetButton::openFolderInFileManager)
    , widgetData (widgetTree)
{
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);
    setColours (widgetData);

    if (const auto popup = getWidgetStringProperty (widgetData, Ids::popupText); popup.isNotEmpty())
        setTooltip (popup);

    // The caption has three sources: the preset's name when "value" leads to an existing file, the
    // raw "value" when it does not, and the widget's own text when "value" is empty.
    const auto presetValue = getWidgetStringProperty (widgetData, Ids::value);

    if (presetValue.isNotEmpty())
        setButtonText (presetFileOf (presetValue).existsAsFile() ? getPresetNameFromPath (presetValue) : presetValue);
    else
        setButtonText (expandLineBreaks (VelmoraWidgetBase::text));

    presetNameAsText = getWidgetNumberProperty (widgetData, Ids::presetNameAsText) == 1.0f;

    setImageFileProperties (this, widgetData, "buttonon");
    setImageFileProperties (this, widgetData, "buttonoff");
    // The button is its own click listener, so create makes no host attachment for it. The
    // destructor takes the listener off again.
    addListener (this);

    ButtonStyling::copyDrawingProperties (*this, widgetData);

    // The legacy style lists no preset folders.
    if (host != nullptr && host->getFormStyle() == "legacy")
        return;

    // This is also reached without a host, where JUCE's default font stands in for the host's.
    ButtonStyling::chooseFlatLook (*this, flatLookAndFeel, host != nullptr ? host->getCustomFont() : juce::Font(), widgetData);

    // A document path that is not absolute gives no folder here, so readPresetLocation then gets
    // an empty File.
    const auto documentFolder = juce::File::isAbsolutePath (csdFile) ? juce::File (csdFile).getParentDirectory() : juce::File();
    userLocation = readPresetLocation (widgetData, Ids::userFolder, documentFolder);
    factoryLocation = readPresetLocation (widgetData, Ids::factoryFolder, documentFolder);
}

VelmoraPresetButton::~VelmoraPresetButton()
{
    // flatLookAndFeel is a member and is destroyed before the TextButton base, so the button has
    // to let go of it here.
    setLookAndFeel (nullptr);
    removeListener (this);
    widgetData.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraPresetButton::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraPresetButton> (widgetTree, &widgetHost);
}

void VelmoraPresetButton::setColours (juce::ValueTree tree)
{
    ButtonStyling::applyColours (*this, tree);
}

void VelmoraPresetButton::showText (const juce::String& buttonText)
{
    setButtonText (buttonText);
}

//==============================================================================
juce::PopupMenu VelmoraPresetButton::createPresetMenu()
{
    // The leading :: is needed: without it the name would find this member function, which takes
    // no arguments. The call refills presetFiles, so the ids in an older menu no longer match the
    // array.
    return ::createPresetMenu (userLocation, factoryLocation, presetFiles);
}

void VelmoraPresetButton::buttonClicked (juce::Button*)
{
    auto menu = createPresetMenu();

    // The colours are read at each click, so a colour changed in the node since the last opening
    // shows in the next menu.
    popupMenuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, getWidgetColour (widgetData, Ids::backgroundColour));
    popupMenuLookAndFeel.setColour (juce::PopupMenu::textColourId, getWidgetColour (widgetData, Ids::textColour));
    popupMenuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, getWidgetColour (widgetData, Ids::highlightedTextColour));
    popupMenuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, getWidgetColour (widgetData, Ids::highlightedItemColour));
    menu.setLookAndFeel (&popupMenuLookAndFeel);

    // The editor may be rebuilt (a reload) while the menu is open.
    menu.showMenuAsync (juce::PopupMenu::Options(), [safeThis = juce::Component::SafePointer<VelmoraPresetButton> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleMenuResult (result); });
}

void VelmoraPresetButton::handleMenuResult (int result)
{
    if (result == PresetMenuItems::save)
    {
        // Before any preset was chosen there is no file to save into: ask for one.
        if (currentPresetFile == juce::File())
        {
            saveAs();
            return;
        }

        // The host is tested first because saveInto uses it unchecked. The order also matters
        // after a failure: saveInto then returns false, possibly with this widget deleted, and the
        // line below, which reads members, is skipped.
        if (host != nullptr && saveInto (currentPresetFile))
            host->sendStringToChannel (channel, currentPresetFile.getFullPathName());
    }
    else if (result == PresetMenuItems::saveAs)
    {
        saveAs();
    }
    else if (result == PresetMenuItems::presetFolder)
    {
        // Without a user location the folder is an empty File, which is no directory, so nothing
        // is opened.
        const auto folder = userLocation.isDefined() ? juce::File::getCurrentWorkingDirectory().getChildFile (userLocation.folder) : juce::File();

        // revealFolder can be replaced or emptied from outside, and calling an empty std::function
        // would throw.
        if (folder.isDirectory() && revealFolder)
            revealFolder (folder);
    }
    else if (result >= PresetMenuItems::firstPreset)
    {
        restoreListedPreset (result);
    }
}

void VelmoraPresetButton::saveAs()
{
    // Both the dialog and the saving go through the host, so without one there is nothing to do.
    if (host == nullptr)
        return;

    const auto startFolder = userLocation.isDefined() ? juce::File::getCurrentWorkingDirectory().getChildFile (userLocation.folder)
                                                      : juce::File::getCurrentWorkingDirectory();
    // chooseFiles returns once the dialog is closed, and this widget may be deleted by then. The
    // pointer is therefore taken beforehand and tested before any member is used again; an empty
    // result means that nothing was chosen.
    const juce::Component::SafePointer<VelmoraPresetButton> safeThis (this);
    auto* hostToUse = host;
    const auto chosen = hostToUse->getDialogService().chooseFiles ("Save as", startFolder, userLocation.pattern, saveAsFlags);

    // A reload may have rebuilt the editor during the dialog.
    if (safeThis == nullptr || chosen.isEmpty())
        return;

    const auto file = chosen.getFirst();

    // A file that was not written is not announced as the instrument's preset.
    if (! saveInto (file))
        return;

    host->sendStringToChannel (channel, file.getFullPathName());
    setWidgetStringProperty (widgetData, Ids::value, file.getFullPathName());
}

// Needs a host; both callers check for one first.
bool VelmoraPresetButton::saveInto (const juce::File& file)
{
    // The host pointer is copied to a local because the member cannot be read once the message
    // below has run. The result is a local too, so the return does not touch this widget either.
    auto* const owningHost = host;
    // The preset takes its name from the file: "Warm Pad.snaps" is saved under the name "Warm
    // Pad".
    const auto result = owningHost->savePreset (file.getFileNameWithoutExtension(), file.getFullPathName(), false);

    // Last, as the message's modal loop may delete this widget.
    if (result.failed())
        owningHost->getDialogService().showMessage ("Preset", result.getErrorMessage());

    return result.wasOk();
}

void VelmoraPresetButton::restoreListedPreset (int result)
{
    // Listed presets are numbered from firstPreset in array order, so with a firstPreset of 4 the
    // id 6 leads to presetFiles[2].
    const auto path = presetFiles[result - PresetMenuItems::firstPreset];
    const auto name = getPresetNameFromPath (path);

    if (host != nullptr)
    {
        host->sendStringToChannel (channel, path);
        host->restorePreset (name, path);
    }

    setWidgetStringProperty (widgetData, Ids::value, path);
    // From now on a plain save writes into this file. presetFileOf resolves a relative path
    // against the working folder at this moment, so the target stays the same if that folder
    // changes later.
    currentPresetFile = presetFileOf (path);

    if (presetNameAsText)
        showText (name);
}

bool VelmoraPresetButton::openFolderInFileManager (const juce::File& folder)
{
    // The info button's opener: the path is one argument, never part of a shell command, and the
    // file manager is started detached, so no ended opener stays behind as our child.
    return folder.isDirectory() && SystemOpener::openTarget (folder.getFullPathName());
}

//==============================================================================
void VelmoraPresetButton::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        const auto presetValue = getWidgetStringProperty (tree, Ids::value);

        // A "value" that leads to no existing file restores nothing, and the caption step below
        // still runs. The host gets the resolved full path, while the name is taken from the path
        // as written.
        if (const auto presetFile = presetFileOf (presetValue); presetFile.existsAsFile() && host != nullptr)
            host->restorePreset (getPresetNameFromPath (presetValue), presetFile.getFullPathName());

        if (presetNameAsText)
            showText (getPresetNameFromPath (presetValue));

        return;
    }

    setColours (tree);
    setButtonText (expandLineBreaks (getCurrentText (tree)));
    setTooltip (getCurrentPopupText (tree));
    updateCommonProperties (this, tree, false, property);
}
