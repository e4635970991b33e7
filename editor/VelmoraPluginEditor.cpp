/*
 * Builds a window of widgets from a value tree and lays it out inside a viewport. The constructor
 * makes the container, viewport and form, then walks the tree: a form node sets size and colour,
 * while other nodes go through the factory, placement, visibility and, where asked, a popup
 * window. The components array owns the widgets; popup windows and attachments only refer to them
 * and are therefore cleared first. instrumentBounds carries the wanted size from the build to
 * resized(), which has to run after it. A child removed from the tree schedules a later rebuild
 * that repeats this path.
 */
#include "VelmoraPluginEditor.h"

#include "ButtonParameterAttachment.h"
#include "ComboBoxParameterAttachment.h"
#include "SliderParameterAttachment.h"
#include "WidgetComponentHelpers.h"
#include "model/FontFiles.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"
#include "processor/VelmoraPluginProcessor.h"
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

namespace
{
/** Instrument text sets the form's size; keep it to what a window can be. */
int windowDimension (juce::ValueTree formNode, const juce::Identifier& identifier)
{
    // The limit applies after truncation: a width of 20000 gives 8192 and a negative one gives 0.
    return juce::jlimit (0, VelmoraPluginEditor::maximumWindowDimension, truncateToInt (getWidgetNumberProperty (formNode, identifier)));
}
} // namespace

//==============================================================================
VelmoraPluginEditor::PopupDocumentWindow::PopupDocumentWindow (const juce::String& title, juce::Colour background)
    : juce::DocumentWindow (title, background, juce::DocumentWindow::allButtons, true)
    , colour (background)
{
}

void VelmoraPluginEditor::PopupDocumentWindow::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}

void VelmoraPluginEditor::PopupDocumentWindow::closeButtonPressed()
{
    setVisible (false);
    // Recorded in the node as well, so that its listeners learn that the window was closed here.
    setWidgetNumberProperty (widgetData, VelmoraIds::visible, 0.0f);
}

VelmoraPluginEditor::ViewportContainer::ViewportContainer()
    : juce::Component ("VelmoraViewportComponent")
{
    setInterceptsMouseClicks (false, true);
}

//==============================================================================
VelmoraPluginEditor::VelmoraPluginEditor (VelmoraPluginProcessor& processorToShow, const WidgetFactory& factory)
    : juce::AudioProcessorEditor (processorToShow)
    , form (this)
    , processor (processorToShow)
    , widgetTree (processorToShow.getWidgetTree())
    , widgetFactory (factory)
{
    setName ("PluginEditor");
    processor.setEditorOpen (true);
    setLookAndFeel (&lookAndFeel);

    // Comes before the build, because widgets get their font and typeface from the members filled
    // here.
    takeCustomFont();

    viewportContainer = std::make_unique<ViewportContainer>();
    addAndMakeVisible (viewportContainer.get());
    viewportContainer->addAndMakeVisible (form);

    viewport = std::make_unique<juce::Viewport>();
    addAndMakeVisible (viewport.get());
    // The false leaves ownership with the unique_ptr; otherwise the viewport would delete the
    // container as well.
    viewport->setViewedComponent (viewportContainer.get(), false);
    viewport->setScrollBarsShown (false, false);

    form.setInterceptsMouseClicks (true, true);
    // The false limits this to the form's own surface; widgets get the editor as their listener
    // when they are placed.
    form.addMouseListener (this, false);
    // A size to start from, which stays when the tree has no form node.
    setSize (50, 50);
    form.addKeyListener (this);
    setWantsKeyboardFocus (false);

    createEditorInterface (widgetTree);
    // The setSize in setupWindow laid everything out before the widgets were placed. A widget
    // reaching past the form's edge changes instrumentBounds afterwards, so the layout has to run
    // once more.
    resized();

    tooltipWindow->setLookAndFeel (&lookAndFeel);

    if (auto* engine = processor.getCsound())
        engine->SetControlChannel (VelmoraChannels::IS_EDITOR_OPEN.toRawUTF8(), 1.0);

    // A zoom index restored from a settings file or a preset may be anything: only the chooser's
    // items zoom.
    if (isZoomIndex (processor.getResizeComboIndex()))
    {
        setScaleFactor (getCurrentZoomFactor());
        resized();
    }

    // A reload empties the widget tree and fills it anew: the widgets are then rebuilt so that none
    // keeps a node of the previous load.
    widgetTree.addListener (this);
}

VelmoraPluginEditor::~VelmoraPluginEditor()
{
    // Listening stops first and a pending rebuild is cancelled, so that no rebuild can start on an
    // editor that is being taken apart.
    widgetTree.removeListener (this);
    cancelPendingUpdate();

    // lookAndFeel is a member and is destroyed before the Component base, which must not keep
    // pointing at it.
    setLookAndFeel (nullptr);

    // The tooltip window is shared and may outlive this editor's look-and-feel.
    if (&tooltipWindow->getLookAndFeel() == &lookAndFeel)
        tooltipWindow->setLookAndFeel (nullptr);

    deleteWidgetsAndPopupWindows();
    processor.setEditorOpen (false);
    detachOpenGL();

    if (auto* engine = processor.getCsound())
        engine->SetControlChannel (VelmoraChannels::IS_EDITOR_OPEN.toRawUTF8(), 0.0);
}

void VelmoraPluginEditor::deleteWidgetsAndPopupWindows()
{
    // Attachments refer to controls inside the widgets, and popup windows show widgets they don't
    // own, so both go before the components.
    sliderAttachments.clear();
    buttonAttachments.clear();
    comboBoxAttachments.clear();
    popupWindows.clear();

    // A widget removed from a showing window asks the window system whether the window is
    // minimised: with the form hidden meanwhile, ten thousand widgets go without ten thousand round trips.
    const auto formWasVisible = form.isVisible();
    form.setVisible (false);
    components.clear();
    form.setVisible (formWasVisible);
}

//==============================================================================
void VelmoraPluginEditor::createEditorInterface (juce::ValueTree tree)
{
    deleteWidgetsAndPopupWindows();
    keyboardCount = 0;

    // The order of the nodes matters: a parent is looked up among the widgets built so far, so it
    // must come before its children, and popup windows take the form colour known at that moment.
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto node = tree.getChild (i);

        if (getWidgetStringProperty (node, VelmoraIds::type) == VelmoraTypes::form)
            setupWindow (node);
        else
            addNewWidget (node);
    }
}

void VelmoraPluginEditor::rebuildWidgets()
{
    // Every widget goes first, the console among them, so the new build may make its one console.
    deleteWidgetsAndPopupWindows();
    // createEditorInterface resets only the keyboard count. A console count left over from the
    // last build would make addNewWidget skip the new console.
    consoleCount = 0;
    instrumentBounds = {};

    // A reload may have named another typeface.
    takeCustomFont();
    createEditorInterface (widgetTree);
    resized();
}

void VelmoraPluginEditor::takeCustomFont()
{
    customFont = processor.getCustomFont();

    // Read once and shared, so a form of many texts neither reads nor holds the font file once per widget.
    const auto file = processor.getCustomTypefaceFile();
    const auto modified = file.getLastModificationTime();

    if (file == customTypefaceFile && modified == typefaceFileTimeRead)
        return;

    // File and time are remembered even when no typeface can be loaded, so a missing file is not
    // tried again until its path or modification time changes.
    customTypefaceFile = file;
    typefaceFileTimeRead = modified;
    customTypeface = customTypefaceFile.existsAsFile() ? loadTypefaceFromFile (customTypefaceFile) : nullptr;
}

void VelmoraPluginEditor::setupWindow (juce::ValueTree formNode)
{
    caption = getWidgetStringProperty (formNode, VelmoraIds::caption);
    setName (caption);

    const auto width = windowDimension (formNode, VelmoraIds::width);
    const auto height = windowDimension (formNode, VelmoraIds::height);
    showScrollbars = getWidgetNumberProperty (formNode, VelmoraIds::scrollbars) != 0.0f;

    form.setWidgetData (formNode);
    form.setName (getWidgetStringProperty (formNode, VelmoraIds::name));

    style = getWidgetStringProperty (formNode, VelmoraIds::style);
    // The text is read as hexadecimal alpha, red, green and blue: "ffff0000" is opaque red.
    formColour = juce::Colour (getWidgetStringProperty (formNode, VelmoraIds::colour).getHexValue32());
    lookAndFeel.setColour (juce::ScrollBar::backgroundColourId, formColour);
    form.colour = formColour;

    // Set before setSize, which calls resized() at once when the size changes, and that gives
    // these bounds to the container and the form.
    instrumentBounds = { width, height };
    setSize (width, height);

    // The form's listener reacts only to later changes, so the value the node starts with is
    // applied here.
    if (getWidgetNumberProperty (formNode, VelmoraIds::openGL) == 1.0f)
        attachOpenGL();

    repaint();
}

// Makes, places and shows the widget of one node. A type without a factory row, or beyond its
// limit for this editor, is left out silently and the build goes on.
void VelmoraPluginEditor::addNewWidget (juce::ValueTree widgetNode)
{
    using WidgetTypes::EditorLimit;

    const auto type = getWidgetStringProperty (widgetNode, VelmoraIds::type);
    const auto* row = widgetFactory.findRow (type);

    if (row == nullptr || ! row->create)
        return;

    const auto& traits = WidgetTypes::getTraits (type);

    if ((traits.editorLimit == EditorLimit::oneKeyboardPerBuild && keyboardCount > 0) || (traits.editorLimit == EditorLimit::oneConsolePerEditor && consoleCount > 0))
        return;

    auto created = row->create (*this, widgetNode);

    if (created == nullptr)
        return;

    // Counted only after a successful creation, so a failed attempt does not use up the one place.
    if (traits.editorLimit == EditorLimit::oneKeyboardPerBuild)
        ++keyboardCount;
    else if (traits.editorLimit == EditorLimit::oneConsolePerEditor)
        ++consoleCount;

    // Ownership passes to the array before the parent is looked up, so a widget that names itself
    // as parent finds itself there and is caught by the cycle check.
    auto* widget = components.add (created.release());
    addToEditorAndMakeVisible (widget, widgetNode);

    // Runs once the widget has its parent, but before the node's visibility is applied.
    if (row->afterPlacement)
        row->afterPlacement (*this, *widget, widgetNode);

    addMouseListenerAndSetVisibility (widget, widgetNode);

    if (traits.mayLiveInPopupWindow)
        createPopupWindowIfNeeded (widgetNode, widget);
}

// An unknown parent name, or one whose widget is not built yet, puts the widget on the form.
void VelmoraPluginEditor::addToEditorAndMakeVisible (juce::Component* widget, juce::ValueTree widgetNode)
{
    const auto parentName = getWidgetStringProperty (widgetNode, VelmoraIds::parent);
    auto* parent = parentName.isEmpty() ? nullptr : findComponentByName (parentName);

    // A widget named as its own parent (or one inside it) would make a cycle: it goes on the form.
    if (parent == widget || (parent != nullptr && widget->isParentOf (parent)))
        parent = nullptr;

    if (parent != nullptr)
        parent->addAndMakeVisible (widget);
    else
        form.addAndMakeVisible (widget);

    if (widget->getRight() > form.getWidth())
        instrumentBounds.width = widget->getRight();

    if (widget->getBottom() > form.getHeight())
        instrumentBounds.height = widget->getBottom();
}

void VelmoraPluginEditor::addMouseListenerAndSetVisibility (juce::Component* widget, juce::ValueTree widgetNode)
{
    widget->addMouseListener (this, true);
    // Overrides the visibility given at placement. After truncation only 1 shows the widget: 1.9
    // does, 0.5 and 2 do not.
    widget->setVisible (truncateToInt (getWidgetNumberProperty (widgetNode, VelmoraIds::visible)) == 1);
}

void VelmoraPluginEditor::createPopupWindowIfNeeded (juce::ValueTree widgetNode, juce::Component* widget)
{
    if (truncateToInt (getWidgetNumberProperty (widgetNode, VelmoraIds::popup)) != 1)
        return;

    auto* window = popupWindows.add (
        std::make_unique<PopupDocumentWindow> (getWidgetStringProperty (widgetNode, VelmoraIds::text), formColour));
    window->setLookAndFeel (&lookAndFeel);
    window->widgetData = widgetNode;
    // Moves the widget out of its parent into the window, which takes the widget's size; the
    // components array still owns it. The window itself is not shown here.
    window->setContentNonOwned (widget, true);

    // A document window shows its name as its title.
    window->setName (getWidgetStringProperty (widgetNode, VelmoraIds::name));
}

//==============================================================================
juce::Component* VelmoraPluginEditor::findComponentByName (const juce::String& name) const
{
    // With duplicate names the widget built first wins.
    for (auto* widget : components)
        if (widget->getName() == name)
            return widget;

    return nullptr;
}

juce::ValueTree VelmoraPluginEditor::getValueTreeForComponent (const juce::String& name) const
{
    // The form is not in the components array, so it needs a case of its own.
    if (name == "form")
        return findWidgetTree (widgetTree, "form", false);

    if (auto* widget = findComponentByName (name))
        return findWidgetTree (widgetTree, widget->getName(), false);

    return {};
}

void VelmoraPluginEditor::moveBehind (const juce::String& name, const juce::String& otherName)
{
    placeBehind (findComponentByName (name), findComponentByName (otherName));
}

//==============================================================================
void VelmoraPluginEditor::resized()
{
    if (auto* engine = getCompiledEngine())
    {
        engine->SetControlChannel (VelmoraChannels::SCREEN_WIDTH.toRawUTF8(), (double) getWidth());
        engine->SetControlChannel (VelmoraChannels::SCREEN_HEIGHT.toRawUTF8(), (double) getHeight());
    }

    if (viewportContainer == nullptr || viewport == nullptr)
        return;

    // Container and form take the full instrument size and the viewport the window's size; the
    // difference is what can be scrolled.
    viewportContainer->setBounds (0, 0, instrumentBounds.width, instrumentBounds.height);
    form.setBounds (0, 0, instrumentBounds.width, instrumentBounds.height);
    viewport->setBounds (0, 0, getWidth(), getHeight());

    if (! showScrollbars)
    {
        // The last two arguments also forbid scrolling without bars, so the wheel cannot move the
        // form.
        viewport->setScrollBarsShown (false, false, false, false);
        return;
    }

    const bool tooWide = instrumentBounds.width > viewport->getWidth();
    const bool tooHigh = instrumentBounds.height > viewport->getHeight();

    // The vertical bar is the first argument. An instrument of 600 by 300 in a window of 400 by
    // 400 is only too wide and gets just the horizontal bar.
    if (tooWide)
        viewport->setScrollBarsShown (tooHigh, true, false, false);
    else if (tooHigh)
        viewport->setScrollBarsShown (true, false, false, false);
}

void VelmoraPluginEditor::attachOpenGL()
{
    // An image cache already in place is kept, since setBufferedToImage would replace it.
    if (getCachedComponentImage() == nullptr)
        setBufferedToImage (true);

    openGLContext.setContinuousRepainting (true);
    openGLContext.setMultisamplingEnabled (true);
    // While the editor has no parent, as during its constructor, the top-level component is the
    // editor itself.
    openGLContext.attachTo (*getTopLevelComponent());
    openGLContext.setImageCacheSize (64);
    repaint();
}

void VelmoraPluginEditor::detachOpenGL()
{
    setBufferedToImage (false);
    openGLContext.detach();
}

float VelmoraPluginEditor::getZoomFactorForIndex (int zoomIndex) noexcept
{
    // Items count from 1 and the table from 0: item 1 reads entry 0, which is 0.5, and item 7
    // reads entry 6, which is 2.
    return isZoomIndex (zoomIndex) ? zoomFactors[zoomIndex - 1] : 1.0f;
}

float VelmoraPluginEditor::getCurrentZoomFactor() const noexcept
{
    return getZoomFactorForIndex (processor.getResizeComboIndex());
}

// The index is stored first because getCurrentZoomFactor reads it back from the processor. Item 6
// thus scales by 1.75, while 9 is stored as -1 and scales by 1.
void VelmoraPluginEditor::setZoomFactor (int zoomIndex)
{
    // Only the seven items of the zoom chooser have a factor; anything else means no zoom.
    processor.setResizeComboIndex (isZoomIndex (zoomIndex) ? zoomIndex : -1);
    setScaleFactor (getCurrentZoomFactor());
    resized();
}

//==============================================================================
void VelmoraPluginEditor::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    // Only direct children of the root count. Rebuilding later lets a reload finish refilling the
    // tree first, and many removals in a row merge into one rebuild.
    if (parent == widgetTree)
        triggerAsyncUpdate();
}

void VelmoraPluginEditor::handleAsyncUpdate()
{
    rebuildWidgets();
}
