#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_opengl/juce_opengl.h>

#include "VelmoraForm.h"
#include "WidgetFactory.h"
#include "DialogService.h"
#include "WidgetHost.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

#include <map>

class VelmoraPluginProcessor;
class Csound;
class SliderParameterAttachment;
class ButtonParameterAttachment;
class ComboBoxParameterAttachment;

/** The instrument's window: it takes the window settings from the widget tree's "form" node and
    makes one widget component per other node through the widget factory, placed in its parent
    widget, on the form or in a popup window of its own, inside a scrolling viewport, at the zoom the
    user chose last. Widgets reach the engine and the processor through its services, and the sliders,
    buttons and combo boxes that report to it move their host parameters.

    Message thread only. While it exists the processor's editorOpen is true and the channel
    "IS_EDITOR_OPEN" is 1. After a reload of the document it rebuilds its widgets from the new tree.
*/
class VelmoraPluginEditor : public juce::AudioProcessorEditor,
                            public juce::Button::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::ActionBroadcaster,
                            public juce::ComboBox::Listener,
                            public juce::Slider::Listener,
                            public juce::KeyListener,
                            public WidgetHost,
                            private juce::ValueTree::Listener,
                            private juce::AsyncUpdater
{
public:
    /** The largest width or height the form may give the window: its image, four bytes a pixel,
        then stays within 256 MiB however large a size the document asks for.
    */
    static constexpr int maximumWindowDimension = 8192;

    /** A hidden window that holds a widget whose "popup" is 1; closing it hides it and sets the
        widget's "visible" to 0. Widgets register with its broadcaster to follow it.
    */
    class PopupDocumentWindow : public juce::DocumentWindow,
                                public juce::ChangeBroadcaster
    {
    public:
        PopupDocumentWindow (const juce::String& title, juce::Colour background);

        void paint (juce::Graphics& g) override;
        void closeButtonPressed() override;

        juce::Colour colour;
        juce::ValueTree widgetData;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDocumentWindow)
    };

    /** The viewport's viewed component: it holds the form and lets the children take the clicks. */
    class ViewportContainer : public juce::Component
    {
    public:
        ViewportContainer();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewportContainer)
    };

    /** Shows the processor's widgets, made by the factory's rows. */
    VelmoraPluginEditor (VelmoraPluginProcessor& processorToShow, const WidgetFactory& factory);
    ~VelmoraPluginEditor() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics&) override {}
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;

    /** Deletes every widget and popup window and builds them again from the processor's widget tree. */
    void rebuildWidgets();

    /** The first widget whose component name equals the name exactly, or null. */
    juce::Component* findComponentByName (const juce::String& name) const;

    /** The node of the widget of that name ("form" gives the form's node); an invalid tree when there
        is no such widget.
    */
    juce::ValueTree getValueTreeForComponent (const juce::String& name) const;

    /** Places the first named widget directly behind the second, when both exist as siblings. */
    void moveBehind (const juce::String& name, const juce::String& otherName);

    void attachOpenGL();
    void detachOpenGL();

    /** Chooses zoom item 1 to 7 (50 % to 200 %); any other index means no zoom. */
    void setZoomFactor (int zoomIndex);

    /** True for the items of the zoom chooser, 1 to 7. */
    static bool isZoomIndex (int zoomIndex) noexcept { return zoomIndex >= 1 && zoomIndex <= 7; }

    /** The scale of zoom item 1 to 7; 1 for any other index, which is never used to index the table. */
    static float getZoomFactorForIndex (int zoomIndex) noexcept;

    /** The scale of the zoom item the processor holds. */
    float getCurrentZoomFactor() const noexcept;

    //==============================================================================
    // Services to widgets (the widget host).
    VelmoraPluginProcessor& getProcessor() noexcept { return processor; }
    bool csdCompiledWithoutError() const noexcept;

    void sendValueToChannel (const juce::String& channelName, float valueToSend) override;
    void sendNumberToChannel (const juce::String& channelName, double valueToSend) override;
    void sendStringToChannel (const juce::String& channelName, const juce::String& textToSend) override;
    juce::Component* getEditorComponent() override { return this; }
    juce::Component* findWidgetComponent (const juce::String& name) const override { return findComponentByName (name); }
    juce::Font getCustomFont() const override { return customFont; }
    juce::Typeface::Ptr getCustomTypeface() const override { return customTypeface; }
    juce::String getFormStyle() const override { return style; }
    juce::String getLastOpenedDirectory() const override { return lastOpenedDirectory; }
    void setLastOpenedDirectory (const juce::String& folder) override { lastOpenedDirectory = folder; }

    void attachSlider (juce::Slider& slider, juce::ValueTree widgetNode) override;
    void attachButton (juce::Button& button, juce::ValueTree widgetNode) override;
    void attachComboBox (juce::ComboBox& comboBox, juce::ValueTree widgetNode) override;
    void beginSliderDrag (juce::Slider& slider) override { sliderDragStarted (&slider); }
    void endSliderDrag (juce::Slider& slider) override { sliderDragEnded (&slider); }

    juce::String getCsoundOutput() override;
    juce::StringArray getTableStatement (int tableNumber) override;
    juce::Array<float, juce::CriticalSection> getTableFloats (int tableNumber) override;
    juce::Array<float, juce::CriticalSection> updateFunctionTable (const FunctionTableEdit& edit) override;
    bool shouldUpdateSignalDisplay (const juce::String& variableName) override;
    juce::Array<float, juce::CriticalSection> getSignalArray (const juce::String& variableName, const juce::String& displayType) override;
    void createSequencerMatrix (int columns, int rows, const juce::String& matrixName) override;
    void setSequencerMatrixCell (int column, int row, const juce::String& matrixName, const juce::String& text) override;
    juce::MidiKeyboardState& getKeyboardState() override;

    void addXYAutomator (juce::Component& pad, juce::ValueTree padNode) override;
    void enableXYAutomator (const juce::String& padName, bool enable, juce::Line<float> dragLine) override;

    void restorePreset (const juce::String& presetName, const juce::String& presetFile) override;
    juce::Result savePreset (const juce::String& presetName, const juce::String& presetFile, bool remove) override;
    juce::String getCurrentPresetName() const override;
    void setCurrentPresetName (const juce::String& name) override;
    void refreshFileListWidgets() override;
    void refreshPresetLists() override;
    juce::ValueTree getWidgetTree() const override;
    void notifyHostOfDisplayChange() override;
    int getRadioGroupId (const juce::String& groupName) override;
    int getZoomIndex() const override;
    DialogService& getDialogService() override;

    /** Makes the widgets' dialogs go through another service (tests answer them); null restores
        the dialogs a person sees. The service must outlive its use here.
    */
    void setDialogService (DialogService* serviceToUse) noexcept { dialogServiceOverride = serviceToUse; }

    //==============================================================================
    // Listener callbacks of the widgets' controls.
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    //==============================================================================
    juce::Colour formColour{ 0x00000000 };
    juce::String style;
    juce::Font customFont;
    juce::File customTypefaceFile;

    /** The typeface read from customTypefaceFile, which labels, list boxes and text editors share. */
    juce::Typeface::Ptr customTypeface;
    juce::OpenGLContext openGLContext;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<ViewportContainer> viewportContainer;
    juce::OwnedArray<juce::Component> components;
    juce::OwnedArray<PopupDocumentWindow> popupWindows;
    VelmoraForm form;
    static constexpr float zoomFactors[7]{ 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
    int keyboardCount = 0;
    int consoleCount = 0;
    bool showScrollbars = false;
    VelmoraLookAndFeel2 lookAndFeel;
    VelmoraPluginProcessor& processor;

    /** The processor's widget tree, through a handle of the editor's own that its listener sits on. */
    juce::ValueTree widgetTree;
    juce::String caption;
    struct
    {
        int width = 0, height = 0;
    } instrumentBounds;
    juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;
    juce::PluginHostType pluginHostType;

    /** Radio-group names of buttons and checkboxes and their group ids (100 for the first name). */
    juce::NamedValueSet radioGroups;

    /** The folder the file buttons last opened, shared by all of them. */
    juce::String lastOpenedDirectory;

private:
    void createEditorInterface (juce::ValueTree tree);
    void setupWindow (juce::ValueTree formNode);
    void addNewWidget (juce::ValueTree widgetNode);
    void addToEditorAndMakeVisible (juce::Component* widget, juce::ValueTree widgetNode);
    void addMouseListenerAndSetVisibility (juce::Component* widget, juce::ValueTree widgetNode);
    void createPopupWindowIfNeeded (juce::ValueTree widgetNode, juce::Component* widget);
    void deleteWidgetsAndPopupWindows();

    /** Takes the form's font and typeface file from the processor, and reads the typeface when the
        file is not the one read last (or changed since).
    */
    void takeCustomFont();

    Csound* getCompiledEngine() const noexcept;
    void handleMouseMovement (const juce::MouseEvent& event);
    void handleMouseClicks (const juce::MouseEvent& event, bool isDown);
    void refreshListWidgets (bool refill);

    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void handleAsyncUpdate() override;

    const WidgetFactory widgetFactory;
    JuceDialogService dialogService;
    DialogService* dialogServiceOverride = nullptr;

    // The modification time of customTypefaceFile when customTypeface was read from it.
    juce::Time typefaceFileTimeRead;

    // One attachment per attached control, deleted before the widgets that own the controls.
    std::map<const juce::Slider*, std::unique_ptr<SliderParameterAttachment>> sliderAttachments;
    std::map<const juce::Button*, std::unique_ptr<ButtonParameterAttachment>> buttonAttachments;
    std::map<const juce::ComboBox*, std::unique_ptr<ComboBoxParameterAttachment>> comboBoxAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPluginEditor)
};
