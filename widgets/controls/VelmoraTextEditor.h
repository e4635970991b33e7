#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "texteditor" nodes: an editable text field whose text goes to the widget's string
    channel on Return (Ctrl+Return when it wraps lines) or through its "Send text" menu item. Sent
    texts form a history that the arrow keys recall in single-line mode. A "file" naming a text
    file fills the field with its contents when the widget is made and when "file" changes.
    Message thread only.
*/
class VelmoraTextEditor : public juce::Component,
                          public juce::ValueTree::Listener,
                          public juce::TextEditor::Listener,
                          public juce::KeyListener,
                          public VelmoraWidgetBase
{
public:
    /** The text field, with its own right-click menu and double-click behaviour. */
    class CustomTextEditor : public juce::TextEditor
    {
    public:
        explicit CustomTextEditor (VelmoraTextEditor& ownerToUse);

        void mouseDoubleClick (const juce::MouseEvent& event) override;
        void addPopupMenuItems (juce::PopupMenu& menu, const juce::MouseEvent* event) override;
        void performPopupMenuAction (int menuItemId) override;

        bool doubleClickTogglesEdit = false;

    private:
        VelmoraTextEditor& owner;
    };

    VelmoraTextEditor (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraTextEditor() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    /** Walks the history (single-line) or sends on Ctrl+Return (multi-line); never consumes the key. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    /** Adds the field's text to the history, stores it in the node's "text" (backslash-n becoming a
        line break) and writes the field's text to the channel.
    */
    void sendText();

    CustomTextEditor& getTextField() noexcept { return textField; }
    const juce::StringArray& getHistory() const noexcept { return history; }
    int getHistoryIndex() const noexcept { return historyIndex; }

private:
    void applyColours (bool includingCaret);
    void showNodeOrFileText (const juce::Identifier& changedProperty);
    bool loadFileText();

    juce::ValueTree widgetData;
    CustomTextEditor textField{ *this };
    bool isMultiline = false;
    bool showsFile = false; // the field was last filled from "file"
    int historyIndex = 0;
    juce::StringArray history;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraTextEditor)
};
