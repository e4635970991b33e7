/*
 * Ties an editable field to a node's properties and to the widget's string channel. Text enters
 * from the node's "file" or else its "text", and leaves through sendText(), which records it in
 * the history, stores it in the node and then writes the channel. Storing it can re-enter the
 * property handler, which refreshes the field and ends in sendText() itself, so a nested send may
 * finish before the outer one writes. The flag showsFile decides whether a later property change
 * may replace what the field shows.
 */
#include "VelmoraTextEditor.h"

#include "TextFieldColours.h"
#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"
#include "model/WidgetFiles.h"
#include "widgets/WidgetText.h"

namespace Ids = VelmoraIds;

namespace
{
enum MenuItem
{
    // Ids start at 1 because a popup menu uses 0 for "nothing chosen".
    cutItem = 1,
    copyItem,
    pasteItem,
    selectAllItem,
    sendTextItem
};

int getIntProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    return IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, identifier));
}
} // namespace

//==============================================================================
VelmoraTextEditor::CustomTextEditor::CustomTextEditor (VelmoraTextEditor& ownerToUse)
    : juce::TextEditor ({}, 0)
    , owner (ownerToUse)
{
}

// A toggled state lasts until the next property change, which sets read-only from the node again.
void VelmoraTextEditor::CustomTextEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    // Never selects a word; toggles editing when the node asks for it.
    if (doubleClickTogglesEdit)
        setReadOnly (! isReadOnly());
}

// The base method is not called, so the stock items do not appear and performPopupMenuAction() has
// just these ids to handle.
void VelmoraTextEditor::CustomTextEditor::addPopupMenuItems (juce::PopupMenu& menu, const juce::MouseEvent*)
{
    menu.addItem (cutItem, "Cut");
    menu.addItem (copyItem, "Copy");
    menu.addItem (pasteItem, "Paste");
    menu.addItem (selectAllItem, "Select All");
    menu.addSeparator();
    menu.addItem (sendTextItem, "Send text");
}

void VelmoraTextEditor::CustomTextEditor::performPopupMenuAction (int menuItemId)
{
    switch (menuItemId)
    {
        case cutItem:
            // Closes the current undo step, so that undoing the cut does not also take back the
            // typing before it.
            newTransaction();
            cutToClipboard();
            break;
        case copyItem:
            newTransaction();
            copyToClipboard();
            break;
        case pasteItem:
            pasteFromClipboard();
            break;
        case selectAllItem:
            selectAll();
            break;
        case sendTextItem:
            owner.sendText();
            break;
        default:
            break;
    }
}

//==============================================================================
VelmoraTextEditor::VelmoraTextEditor (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    // Decides more than wrapping: Return, Ctrl+Return and the arrow keys also behave by this flag,
    // which is read here once and not on later changes.
    isMultiline = getIntProperty (widgetData, Ids::wrap) != 0;
    textField.setMultiLine (isMultiline, isMultiline);
    // Read-only needs exactly 1, whereas the other flags read here accept any value but 0.
    textField.setReadOnly (getIntProperty (widgetData, Ids::readOnly) == 1);

    // A form typeface gives that typeface at "fontSize"; without one the default typeface does.
    const auto size = (float) getIntProperty (widgetData, Ids::fontSize);
    // setFont() applies to text added later, so the font has to be in place before the field is
    // filled below.
    textField.setFont (juce::Font (size, juce::Font::plain));

    if (host != nullptr)
        if (auto typeface = host->getCustomTypeface())
        {
            font = juce::Font (typeface).withHeight (size);
            textField.setFont (font);
            textField.applyFontToAllText (font);
        }

    textField.doubleClickTogglesEdit = getIntProperty (widgetData, Ids::doubleClickTogglesEdit) != 0;

    addAndMakeVisible (textField);
    textField.setScrollbarsShown (getIntProperty (widgetData, Ids::scrollbars) != 0);
    textField.addListener (this);
    // The key listener sits on the inner field because that is the component holding the focus
    // while the user types.
    textField.addKeyListener (this);

    // The caret colour is set in this call alone; later property changes pass false and leave it
    // as it is.
    applyColours (true);

    setName (getWidgetStringProperty (widgetData, Ids::name));
    loadCommonProperties (this, widgetData);

    // A readable file wins over the node's "text". Both fill the field without a change message.
    if (! loadFileText())
        textField.setText (getCurrentText (widgetData), false);

    // Listening starts once the widget is whole: every change the node reports sends the text, and
    // what the common properties write back while the widget is being made must not.
    widgetData.addListener (this);

    // The wrapper leaves the keyboard to the field inside it.
    setWantsKeyboardFocus (false);
}

VelmoraTextEditor::~VelmoraTextEditor()
{
    // Takes back the constructor's three registrations while the node and the field still exist.
    widgetData.removeListener (this);
    textField.removeKeyListener (this);
    textField.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraTextEditor::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraTextEditor> (widgetTree, &widgetHost);
}

void VelmoraTextEditor::applyColours (bool includingCaret)
{
    // One colour serves both outlines, so gaining the focus does not change the border.
    const auto outline = getWidgetColour (widgetData, Ids::outlineColour);

    TextFieldColours::applyTextAndBackground (textField, widgetData);
    textField.setColour (juce::TextEditor::outlineColourId, outline);
    textField.setColour (juce::TextEditor::focusedOutlineColourId, outline);
    textField.setColour (juce::TextEditor::highlightColourId, getWidgetColour (widgetData, Ids::fontColour).contrasting (0.5f));

    if (includingCaret)
        textField.setColour (juce::CaretComponent::caretColourId, getWidgetColour (widgetData, Ids::caretColour));
}

// Returns true when the field now holds the file's contents. An empty name or a failed read leaves
// the field untouched and showsFile false, so the caller can fall back to the node's text.
bool VelmoraTextEditor::loadFileText()
{
    showsFile = false;
    const auto fileText = getWidgetStringProperty (widgetData, Ids::file);

    if (fileText.isEmpty())
        return false;

    juce::String contents;

    if (readWidgetTextFile (resolveDocumentPath (fileText, {}), contents) != WidgetTextFile::read)
        return false;

    textField.setText (contents, false);
    showsFile = true;
    return true;
}

void VelmoraTextEditor::showNodeOrFileText (const juce::Identifier& changedProperty)
{
    // The file is read when the widget is made and when "file" changes, never again on other
    // changes: otherwise every send would replace what the user typed by the file's contents.
    if (changedProperty == Ids::file && loadFileText())
        return;

    // While a file is shown, a change of "fontColour", say, leaves the field alone, but a new
    // "text" takes over from the file. From then on each property change refills the field from
    // the node.
    if (showsFile && changedProperty != Ids::text)
        return;

    showsFile = false;
    textField.setText (getCurrentText (widgetData), false);
}

void VelmoraTextEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // The order matters: the field gets its new text before sendText() reads it, so the channel
    // receives what the node now asks for. Any property change, even of a colour, ends in a send.
    applyColours (false);
    repaint();
    updateCommonProperties (this, widgetData, false, property);
    showNodeOrFileText (property);
    textField.setReadOnly (getIntProperty (widgetData, Ids::readOnly) == 1);
    sendText();
}

void VelmoraTextEditor::sendText()
{
    const auto fieldText = textField.getText();
    history.add (fieldText);
    // Keeps the first of equal entries, compared with case: sending "a" again after "a", "b"
    // leaves the list as it was, with the index on "b".
    history.removeDuplicates (false);
    historyIndex = history.size() - 1;

    text = fieldText;

    // Storing a new "text" runs the property handler again at once; the channel then gets the
    // field's text as that pass left it.
    const juce::Component::SafePointer<VelmoraTextEditor> alive (this);
    setWidgetStringProperty (widgetData, Ids::text, expandLineBreaks (fieldText));

    // Storing the text runs listeners, and one of them could delete this widget; its members are
    // touched again only if it is still there.
    if (alive != nullptr && host != nullptr)
        host->sendStringToChannel (channel, textField.getText());
}

void VelmoraTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // The field reports Return instead of inserting a line break, so wrapping mode has to put it
    // in here.
    if (isMultiline)
        textField.insertTextAtCaret ("\n");
    else
        sendText();
}

bool VelmoraTextEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (isMultiline)
    {
        if (key.getKeyCode() == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown())
            sendText();

        // False in both modes lets the field handle the key as well, as it must for ordinary
        // typing.
        return false;
    }

    const auto description = key.getTextDescription();
    const auto entries = history.size();

    if (description.contains ("cursor up"))
    {
        // Shows the entry at the index, then steps back. With "a", "b", "c" and index 2, three
        // presses show "c", "b", "a" and the index stays at 0. An empty history yields an empty
        // string, which clears the field.
        textField.setText (history[juce::jmax (historyIndex, 0)], true);
        historyIndex = juce::jmax (historyIndex - 1, 0);
    }
    else if (description.contains ("cursor down"))
    {
        textField.setText (history[juce::jmin (historyIndex, entries - 1)], true);
        // The outer limit keeps the index at 0 when the history is empty and entries - 1 is -1.
        historyIndex = juce::jmax (0, juce::jmin (historyIndex + 1, entries - 1));
    }

    return false;
}

void VelmoraTextEditor::resized()
{
    textField.setBounds (0, 0, getWidth(), getHeight());
}
