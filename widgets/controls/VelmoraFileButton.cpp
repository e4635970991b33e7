/*
 * Runs the action that the node's "mode" names when the button is clicked: choosing a file or
 * folder, or saving or removing a preset. Chosen paths go to the widget's string channel and into
 * the node's "file", while preset changes go through the host, which then refreshes the file
 * lists. The dialogs run modal loops in which this widget can be deleted, so code after a dialog
 * checks a SafePointer or works only with locals. A click normally ends by notifying the host of a
 * display change.
 */
#include "VelmoraFileButton.h"

#include "ButtonStyling.h"
#include "ItemLists.h"
#include "editor/DialogService.h"
#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetText.h"

namespace
{
namespace Ids = VelmoraIds;

const juce::String presetTitle{ "Preset" };

// Ties a "mode" text to the dialog it opens. A mode with a row here counts as a file dialog mode
// throughout the class.
struct FileDialogMode
{
    const char* mode;
    const char* title;
    int flags;
};

constexpr int openFiles = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
// Saving asks before an existing file is overwritten; the open modes have no need to.
constexpr int saveFile = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting;
constexpr int openFolder = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

const FileDialogMode fileDialogModes[]{
    { "file", "Choose File", openFiles },
    { "save", "Choose File", saveFile },
    { "directory", "Open Directory", openFolder },
};

// Matches the whole mode text, case included. The result points into the constant table, so it
// stays valid; null means the mode opens no file dialog.
const FileDialogMode* findFileDialogMode (const juce::String& mode)
{
    for (const auto& dialogMode : fileDialogModes)
        if (mode == dialogMode.mode)
            return &dialogMode;

    return nullptr;
}
} // namespace

//==============================================================================
VelmoraFileButton::VelmoraFileButton (juce::ValueTree widgetTree, WidgetHost* owningHost)
    : VelmoraWidgetBase (owningHost)
    , widgetData (widgetTree)
{
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);
    setColours (widgetData);

    if (const auto popup = getWidgetStringProperty (widgetData, Ids::popupText); popup.isNotEmpty())
        setTooltip (popup);

    setButtonText (expandLineBreaks (VelmoraWidgetBase::text));

    // The dialogs take ";"-separated patterns; documents list them with spaces.
    filePatterns = getWidgetStringProperty (widgetData, Ids::fileType).replaceCharacter (' ', ';');

    setImageFileProperties (this, widgetData, "buttonon");
    setImageFileProperties (this, widgetData, "buttonoff");
    addListener (this);

    ButtonStyling::copyDrawingProperties (*this, widgetData);

    // Until this line mode is empty and usesFileDialog() is false, so a property change reported
    // earlier in the constructor sends no path. The send below then publishes the node's initial
    // file once.
    mode = getWidgetStringProperty (widgetData, Ids::mode);

    if (usesFileDialog())
        sendFilePathToChannel (widgetData);

    // Only a host with the "legacy" form style keeps the plain look. Without a host the flat look
    // is used with a stand-alone font.
    if (host == nullptr || host->getFormStyle() != "legacy")
        ButtonStyling::chooseFlatLook (*this, flatLookAndFeel, host != nullptr ? host->getCustomFont() : juce::Font (1000.0f), widgetData);
}

VelmoraFileButton::~VelmoraFileButton()
{
    // Comes first, so the button no longer refers to flatLookAndFeel when that is destroyed.
    setLookAndFeel (nullptr);
    removeListener (this);
    widgetData.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraFileButton::create (WidgetHost& owningHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraFileButton> (widgetTree, &owningHost);
}

bool VelmoraFileButton::usesFileDialog() const
{
    return findFileDialogMode (mode) != nullptr;
}

void VelmoraFileButton::setColours (juce::ValueTree tree)
{
    ButtonStyling::applyColours (*this, tree);
}

juce::String VelmoraFileButton::getPathWithForwardSlashes (const juce::File& file)
{
    // On Windows, C:\sounds\kick.wav becomes C:/sounds/kick.wav, so the channel and the node get
    // the same form on each platform.
    return file.getFullPathName().replaceCharacter ('\\', '/');
}

void VelmoraFileButton::sendFilePathToChannel (juce::ValueTree tree)
{
    // An existing file is sent as its full path, resolved from the document's folder. Anything
    // else, such as a missing file or a folder, is sent as written with forward slashes: a missing
    // "sounds\kick.wav" goes out as "sounds/kick.wav". An empty text is sent as an empty string.
    const auto fileText = getWidgetStringProperty (tree, Ids::file);
    const auto named = resolveDocumentPath (fileText, juce::File (csdFile).getParentDirectory());
    const auto path = fileText.isNotEmpty() && named.existsAsFile() ? getPathWithForwardSlashes (named)
                                                                    : fileText.replaceCharacter ('\\', '/');

    if (host != nullptr)
        host->sendStringToChannel (channel, path);
}

void VelmoraFileButton::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    setColours (tree);
    updateCommonProperties (this, tree, false, property);
    setButtonText (expandLineBreaks (VelmoraWidgetBase::text));

    // Runs for a change of whichever property, not just "file", so the channel can receive the
    // same path again.
    if (usesFileDialog())
        sendFilePathToChannel (tree);

    setTooltip (getCurrentPopupText (tree));
}

bool VelmoraFileButton::isPresetUnprotected (const juce::String& presetName) const
{
    // Asked before both removing and overwriting by name. Without a host there is no widget tree
    // to look in, and each name counts as unprotected.
    return host == nullptr || ! ItemLists::isPresetProtected (host->getWidgetTree(), presetName);
}

juce::File VelmoraFileButton::getStartFolder() const
{
    const auto folderText = expandUserDirectoryTokens (getWidgetStringProperty (widgetData, Ids::currentDir));
    const auto documentFolder = juce::File (csdFile).getParentDirectory();

    // Without a "currentDir" the dialog starts beside the document. Otherwise the folder is tried
    // from the working folder first and used if it exists; failing that it is taken from the
    // document's folder, whether or not it exists there.
    if (folderText.isEmpty())
        return documentFolder;

    if (const auto fromWorkingFolder = resolveDocumentPath (folderText, {}); fromWorkingFolder.exists())
        return fromWorkingFolder;

    return resolveDocumentPath (folderText, documentFolder);
}

//==============================================================================
void VelmoraFileButton::buttonClicked (juce::Button*)
{
    if (host == nullptr)
        return;

    const auto startFolder = getStartFolder();
    const auto presetFile = ItemLists::locatePresetFile (getWidgetStringProperty (widgetData, Ids::fileType), juce::File (csdFile), true);
    juce::Component::SafePointer<VelmoraFileButton> safeThis (this);
    // Copied to a local because the member cannot be read once the widget is gone. It may be used
    // only after safeThis has been checked.
    auto* const owningHost = host;

    if (usesFileDialog())
    {
        chooseFile (startFolder);
    }
    else if (mode == "snapshot" || mode == "preset")
    {
        // Saves without asking for a name: the host receives an empty one.
        changePresetFile (presetFile, {}, false);
    }
    else if (mode == "remove preset")
    {
        removeCurrentPreset (presetFile);
    }
    else if (mode == "named preset" || mode == "named snapshot")
    {
        // Without a name nothing was saved, so the host has nothing to hear about.
        if (! saveNamedPreset (presetFile))
            return;
    }

    // The dialogs ran modal loops: a reload may have deleted this widget and its host with it.
    if (safeThis != nullptr)
        owningHost->notifyHostOfDisplayChange();
}

void VelmoraFileButton::chooseFile (const juce::File& startFolder)
{
    // Must be called with a file dialog mode and a host, as neither pointer is checked here;
    // buttonClicked() ensures both.
    const auto* dialogMode = findFileDialogMode (mode);
    const auto remembered = host->getLastOpenedDirectory();
    // The folder of the last choice wins over startFolder unless "ignoreLastOpenedDir" is set or
    // nothing is remembered.
    const bool useRemembered = IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetData, Ids::ignoreLastOpenedDir)) == 0 && remembered.isNotEmpty();
    const auto initialFolder = useRemembered ? juce::File (remembered) : startFolder;

    juce::Component::SafePointer<VelmoraFileButton> safeThis (this);
    const auto results = host->getDialogService().chooseFiles (dialogMode->title, initialFolder, filePatterns, dialogMode->flags);

    // The dialog may have outlived the widget, so no member can be touched before this check.
    if (safeThis == nullptr)
        return;

    // A cancelled dialog and an empty result both become an empty File, which leaves the channel
    // and the node as they were.
    const auto chosen = results.isEmpty() ? juce::File() : results.getFirst();

    if (chosen != juce::File())
    {
        const auto path = getPathWithForwardSlashes (chosen);
        host->sendStringToChannel (channel, path);
        setWidgetStringProperty (widgetData, Ids::file, path);
    }

    // A cancelled dialog forgets the folder, so the next one starts at the start folder again.
    host->setLastOpenedDirectory (chosen != juce::File() ? chosen.getParentDirectory().getFullPathName() : juce::String());

    // A save can add a file to a folder that other widgets list.
    if (mode == "save")
        host->refreshFileListWidgets();
}

bool VelmoraFileButton::changePresetFile (const juce::File& presetFile, const juce::String& name, bool remove)
{
    // Everything after the save uses this local and result, not members, so the method can still
    // return properly if the message outlives the widget. The lists are refreshed even when saving
    // failed.
    auto* const owningHost = host;
    const auto result = owningHost->savePreset (name, presetFile.getFullPathName(), remove);
    owningHost->refreshFileListWidgets();

    // Last, as the message's modal loop may delete this widget.
    if (result.failed())
        owningHost->getDialogService().showMessage (presetTitle, result.getErrorMessage());

    return result.wasOk();
}

void VelmoraFileButton::removeCurrentPreset (const juce::File& presetFile)
{
    const auto name = host->getCurrentPresetName();
    juce::Component::SafePointer<VelmoraFileButton> safeThis (this);
    auto* const owningHost = host;

    // Protection is checked before the question, so the user is never asked to confirm a removal
    // that would be refused.
    if (! isPresetUnprotected (name))
    {
        owningHost->getDialogService().showMessage (presetTitle, "This preset cannot be removed");
        return;
    }

    // The order matters: safeThis is tested only after the question has been answered, as the
    // widget can vanish while it is open.
    if (! owningHost->getDialogService().askYesNo (presetTitle, "Are you sure you wish to remove this preset?") || safeThis == nullptr)
        return;

    changePresetFile (presetFile, name, true);
}

// Returns false when no name was given or the widget is gone, which makes buttonClicked() skip its
// notification. A protected name or a failed save still returns true, after a message.
bool VelmoraFileButton::saveNamedPreset (const juce::File& presetFile)
{
    juce::Component::SafePointer<VelmoraFileButton> safeThis (this);
    const auto typed = host->getDialogService().askForText (presetTitle, "(will overwrite previous preset of same name)", "enter preset name");
    // Cancelling and confirming an empty name end up the same: an empty string.
    const auto name = typed.value_or (juce::String());

    if (name.isEmpty() || safeThis == nullptr)
        return false;

    if (! isPresetUnprotected (name))
    {
        host->getDialogService().showMessage (presetTitle, "You can not remove this preset");
        return true;
    }

    // The name becomes the current preset's only once a preset of that name was saved.
    if (changePresetFile (presetFile, name, false))
    {
        // changePresetFile() shows a message only when it fails, so on this path no further dialog
        // has run since safeThis was checked and host can still be used.
        host->setCurrentPresetName (name);
        host->sendStringToChannel (channel, name);
    }

    return true;
}
