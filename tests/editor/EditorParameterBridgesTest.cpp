/*
 * Drives an open plugin editor through its slider, button and combo box callbacks and checks what
 * reaches the host parameters, the Csound channels and the gesture flags. The creators build JUCE
 * controls and hand them to the host's attach calls, and the factory puts them in place of the
 * program's own widgets for six types. The fixture loads a document before it opens the editor, so
 * a test can find a control by name, change it or call the editor's callback directly, and read
 * the channel back. The last test makes its own processors and records what a host hears of a
 * mouse drag.
 */
#include "EditorTestWidgets.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginParameter.h"
#include "tests/processor/WidgetSyncFixtures.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>

namespace
{
/** The smallest control widget: a JUCE control named after its node that hands itself to its host,
    as the control widget classes do.
*/
template <typename Control>
struct TestControl : public Control,
                     public VelmoraWidgetBase
{
    TestControl (juce::ValueTree node, WidgetHost* owner)
        : VelmoraWidgetBase (owner)
    {
        loadCommonProperties (this, node);
    }
};

std::unique_ptr<juce::Component> makeSlider (WidgetHost& host, juce::ValueTree node)
{
    auto slider = std::make_unique<TestControl<juce::Slider>> (node, &host);
    slider->setRange (0.0, 10.0);
    host.attachSlider (*slider, node);
    return slider;
}

std::unique_ptr<juce::Component> makeRangeSlider (WidgetHost& host, juce::ValueTree node)
{
    auto slider = std::make_unique<TestControl<juce::Slider>> (node, &host);
    slider->setSliderStyle (juce::Slider::TwoValueHorizontal);
    slider->setRange (0.0, 100.0);
    host.attachSlider (*slider, node);
    return slider;
}

std::unique_ptr<juce::Component> makeButton (WidgetHost& host, juce::ValueTree node)
{
    auto button = std::make_unique<TestControl<juce::TextButton>> (node, &host);
    host.attachButton (*button, node);
    return button;
}

std::unique_ptr<juce::Component> makeComboBox (WidgetHost& host, juce::ValueTree node)
{
    auto combo = std::make_unique<TestControl<juce::ComboBox>> (node, &host);

    // Item ids start at 1 because JUCE keeps id 0 for no selection. Seven items are more than the
    // three texts of "choice", which lets a test pick an item past the declared range, and enough
    // for one per zoom choice.
    for (int i = 1; i <= 7; ++i)
        combo->addItem (juce::String (i), i);

    host.attachComboBox (*combo, node);
    return combo;
}

WidgetFactory factoryWithTestControls()
{
    // Each call returns a table with one row's creator replaced, so the result of the whole chain
    // is what has to be returned. Types not named here keep the program's own creator.
    return getProgramWidgetTable()
        .withCreator ("rslider", makeSlider)
        .withCreator ("hrange", makeRangeSlider)
        .withCreator ("button", makeButton)
        .withCreator ("checkbox", makeButton)
        .withCreator ("optionbutton", makeButton)
        .withCreator ("combobox", makeComboBox);
}

/** An open editor whose document declares one widget of each kind that reports to the editor. */
struct ParameterFixture : public ::testing::Test
{
    VelmoraPluginParameter& holder (const juce::String& id)
    {
        auto* found = document.processor.findPluginParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    template <typename Control>
    Control& control (const juce::String& name)
    {
        auto* found = dynamic_cast<Control*> (editor.findComponentByName (name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    juce::ComboBox* comboBox (const juce::String& name)
    {
        return dynamic_cast<juce::ComboBox*> (editor.findComponentByName (name));
    }

    // Member order matters: the document, with its processor, is built before the editor and
    // destroyed after it. The 5 declared for "gain" is the value later tests expect when nothing
    // may change.
    LoadedDocument document{ "form size(400, 300)\n"
                             "rslider bounds(0, 0, 50, 50) channel(\"gain\") range(0, 10, 5)\n"
                             "hrange bounds(0, 60, 200, 20) channel(\"lo\", \"hi\") range(0, 100, 20:80)\n"
                             "button bounds(0, 90, 50, 20) channel(\"latched\") latched(1)\n"
                             "button bounds(0, 120, 50, 20) channel(\"momentary\") latched(0)\n"
                             "checkbox bounds(0, 150, 50, 20) channel(\"check\")\n"
                             "optionbutton bounds(0, 180, 50, 20) channel(\"option\") text(\"a\", \"b\", \"c\")\n"
                             "combobox bounds(0, 210, 80, 20) channel(\"choice\") text(\"a\", \"b\", \"c\")\n"
                             "combobox bounds(0, 240, 80, 20) channel(\"zoom\") mode(\"resize\")\n"
                             "checkbox bounds(0, 270, 50, 20) channel(\"worded\") text(\"off\", \"on\")" };
    VelmoraPluginEditor editor{ document.processor, factoryWithTestControls() };
};
} // namespace

TEST_F (ParameterFixture, ASliderMovesItsHostParameterAndChannel)
{
    auto& slider = control<juce::Slider> ("gain");

    // The attached control reports through the editor's own listener callback.
    slider.setValue (2.5, juce::sendNotificationSync);
    // The host parameter holds a value from 0 to 1, the channel the slider's own value: 2.5 in a
    // range of 0 to 10 is 0.25 for the host and stays 2.5 in the channel.
    EXPECT_NEAR (holder ("gain").hostParameter->getValue(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (document.channel ("gain"), 2.5, 1.0e-5);

    editor.sliderDragStarted (&slider);
    EXPECT_TRUE (holder ("gain").gestureInProgress);
    editor.sliderDragEnded (&slider);
    EXPECT_FALSE (holder ("gain").gestureInProgress);
}

TEST_F (ParameterFixture, ATwoValueSliderMovesItsMinimumAndMaximumParameters)
{
    auto& slider = control<juce::Slider> ("lo");
    slider.setMinAndMaxValues (30.0, 70.0, juce::dontSendNotification);

    editor.sliderValueChanged (&slider);
    EXPECT_NEAR (document.channel ("lo"), 30.0, 1.0e-4);
    EXPECT_NEAR (document.channel ("hi"), 70.0, 1.0e-4);

    editor.sliderDragStarted (&slider);
    // The two parameters are found under the first channel's name with _min and _max added, while
    // their values go to the channels "lo" and "hi".
    EXPECT_TRUE (holder ("lo_min").gestureInProgress);
    EXPECT_TRUE (holder ("lo_max").gestureInProgress);
    editor.sliderDragEnded (&slider);
    EXPECT_FALSE (holder ("lo_min").gestureInProgress);
    EXPECT_FALSE (holder ("lo_max").gestureInProgress);
}

TEST_F (ParameterFixture, ALatchedButtonAndACheckboxSendTheirToggleStateOnClick)
{
    for (const auto* name : { "latched", "check" })
    {
        SCOPED_TRACE (name);
        auto& button = control<juce::Button> (name);
        // A synchronous notification sends the listeners both a click and a state change before
        // the call returns, so the channel can be read at once. JUCE sends nothing when the toggle
        // state stays the same, so the order on, then off, makes both calls count.
        button.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (document.channel (name), 1.0);
        EXPECT_FALSE (holder (name).gestureInProgress);

        button.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (document.channel (name), 0.0);
    }

    // A momentary button ignores clicks and sends whether the mouse is down at each state change.
    auto& momentary = control<juce::Button> ("momentary");
    momentary.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (document.channel ("momentary"), 0.0);
    // A channel already at 0 could not show a write, so it is put at 5 first. The mouse is not
    // down, so the state change has to bring it back to 0.
    document.processor.getCsound()->SetControlChannel ("momentary", 5.0);
    editor.buttonStateChanged (&momentary);
    EXPECT_EQ (document.channel ("momentary"), 0.0);
}

TEST_F (ParameterFixture, AnOptionButtonStepsToItsNextItemAndWrapsAround)
{
    auto& button = control<juce::Button> ("option");
    auto node = findWidgetTree (document.processor.getWidgetTree(), "option", false);

    setWidgetNumberProperty (node, VelmoraIds::value, 0.0f);
    editor.buttonClicked (&button);
    EXPECT_NEAR (document.channel ("option"), 1.0, 1.0e-5);

    // Three texts give the items 0 to 2, so a step from 2 wraps round to 0 rather than reaching 3.
    setWidgetNumberProperty (node, VelmoraIds::value, 2.0f);
    editor.buttonClicked (&button);
    EXPECT_NEAR (document.channel ("option"), 0.0, 1.0e-5);
}

TEST_F (ParameterFixture, AComboBoxSendsItsItemLimitedByItsRange)
{
    auto* combo = comboBox ("choice");
    ASSERT_NE (combo, nullptr);
    // Index 4 is the fifth item, but the three texts limit the parameter to 3, so the channel gets
    // 3 and not 5.
    combo->setSelectedItemIndex (4, juce::dontSendNotification);
    editor.comboBoxChanged (combo);
    EXPECT_NEAR (document.channel ("choice"), 3.0, 1.0e-5);

    combo->setSelectedItemIndex (1, juce::dontSendNotification);
    editor.comboBoxChanged (combo);
    EXPECT_NEAR (document.channel ("choice"), 2.0, 1.0e-5);
}

TEST_F (ParameterFixture, AResizeComboBoxChoosesTheZoom)
{
    auto* combo = comboBox ("zoom");
    ASSERT_NE (combo, nullptr);
    // Index 3 is the fourth item, and the fourth zoom choice is 1.25. The choice has to show in
    // three places: the widget's node, the processor's stored index and the editor's transform.
    combo->setSelectedItemIndex (3, juce::dontSendNotification);
    editor.comboBoxChanged (combo);

    EXPECT_EQ (getWidgetNumberProperty (findWidgetTree (document.processor.getWidgetTree(), "zoom", false), VelmoraIds::value), 4.0f);
    EXPECT_EQ (document.processor.getResizeComboIndex(), 4);
    EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (1.25f));
}

TEST_F (ParameterFixture, ControlsWithoutAParameterChangeNothing)
{
    juce::Slider slider ("nobody");
    slider.setValue (3.0, juce::dontSendNotification);
    editor.sliderValueChanged (&slider);
    editor.sliderDragStarted (&slider);
    editor.sliderDragEnded (&slider);

    juce::ComboBox combo ("nobody");
    combo.addItem ("1", 1);
    combo.setSelectedItemIndex (0, juce::dontSendNotification);
    editor.comboBoxChanged (&combo);
    EXPECT_EQ (document.processor.getResizeComboIndex(), -1);
    // A write from the slider would leave 3 here, and one from the combo box 1.
    EXPECT_EQ (document.channel ("nobody"), 0.0);
}

TEST_F (ParameterFixture, AButtonWithStateTextsShowsTheTextOfItsNewState)
{
    auto& button = control<juce::Button> ("worded");

    // The first text of "worded" belongs to the off state and the second to the on state. One
    // notification has to change both the shown text and the channel.
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (button.getButtonText(), "on");
    EXPECT_EQ (document.channel ("worded"), 1.0);

    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (button.getButtonText(), "off");
    EXPECT_EQ (document.channel ("worded"), 0.0);
}

TEST_F (ParameterFixture, AfterARebuildOnlyTheNewControlsAreAttached)
{
    // The rebuild deletes the old controls, so a reference taken before it would dangle; the
    // lookups have to come after it.
    editor.rebuildWidgets();

    auto& slider = control<juce::Slider> ("gain");
    slider.setValue (7.5, juce::sendNotificationSync);
    EXPECT_NEAR (document.channel ("gain"), 7.5, 1.0e-5);

    auto& button = control<juce::Button> ("check");
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (document.channel ("check"), 1.0);
}

TEST_F (ParameterFixture, AControlNoWidgetAttachedReachesNoParameterEvenWhenNamedLikeOne)
{
    // The editor bridges only the controls its widgets handed over, whatever a control is named.
    juce::Slider stranger ("gain");
    // Same name and range as the real control, but never attached: its 9 must not reach the
    // channel, which keeps the declared start value of 5.
    stranger.setRange (0.0, 10.0);
    stranger.setValue (9.0, juce::dontSendNotification);
    editor.sliderValueChanged (&stranger);
    EXPECT_NEAR (document.channel ("gain"), 5.0, 1.0e-5);

    juce::TextButton strangeButton ("check");
    strangeButton.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&strangeButton);
    EXPECT_EQ (document.channel ("check"), 0.0);
}

namespace
{
/** Room for one control, made and deleted in place: a control made after a deleted one lands at
    the same address, as the allocator is free to do with a deleted widget's memory.
*/
template <typename Control>
struct ReusedPlace
{
    // Builds a control in the bytes. The caller has to call destroy before the next make and
    // before the place itself goes, since a byte array runs no destructor for what was built in
    // it.
    Control& make (const juce::String& name) { return *new (bytes) Control (name); }
    void destroy() { std::launder (reinterpret_cast<Control*> (bytes))->~Control(); }

    alignas (Control) std::byte bytes[sizeof (Control)];
};
} // namespace

TEST_F (ParameterFixture, AControlDeletedWhileTheEditorLivesTakesItsAttachmentWithIt)
{
    ReusedPlace<juce::Slider> sliderPlace;
    editor.attachSlider (sliderPlace.make ("gain"), {});
    sliderPlace.destroy();

    // This slider has the address of the one just destroyed. If the editor still held the old
    // attachment under that address, the 9 would reach "gain" and the drag would open a gesture.
    auto& laterSlider = sliderPlace.make ("gain");
    laterSlider.setRange (0.0, 10.0);
    laterSlider.setValue (9.0, juce::dontSendNotification);
    editor.sliderValueChanged (&laterSlider);
    editor.sliderDragStarted (&laterSlider);
    EXPECT_NEAR (document.channel ("gain"), 5.0, 1.0e-5);
    EXPECT_FALSE (holder ("gain").gestureInProgress);
    sliderPlace.destroy();

    ReusedPlace<juce::TextButton> buttonPlace;
    // Attached with the real node of "check", so an attachment left behind would have what it
    // needs to send 1 for the later button.
    editor.attachButton (buttonPlace.make ("check"), findWidgetTree (document.processor.getWidgetTree(), "check", false));
    buttonPlace.destroy();

    auto& laterButton = buttonPlace.make ("check");
    laterButton.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&laterButton);
    EXPECT_EQ (document.channel ("check"), 0.0);
    buttonPlace.destroy();

    // The editor's own widgets are still attached.
    control<juce::Slider> ("gain").setValue (2.5, juce::sendNotificationSync);
    EXPECT_NEAR (document.channel ("gain"), 2.5, 1.0e-5);
}

namespace
{
/** What the host hears of the gestures of the processor's "gain" parameter while a slider named
    like it, attached to an editor of the processor, is dragged with the mouse and let go.
*/
std::vector<juce::String> gesturesOfADrag (VelmoraPluginProcessor& processor)
{
    VelmoraPluginEditor editor (processor, getProgramWidgetTable());
    auto* holder = processor.findPluginParameter ("gain");
    EXPECT_NE (holder, nullptr);

    if (holder == nullptr)
        return {};

    HostRecorder host (*holder->hostParameter);
    // Declared after the editor and so destroyed before it, which means that the slider goes while
    // the editor it is attached to still exists.
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setName ("gain");
    slider.setRange (0.0, 10.0);
    slider.setBounds (0, 0, 200, 20);
    editor.attachSlider (slider, {});

    const auto now = juce::Time::getCurrentTime();
    // Each event carries the same press position, x = 50, and counts as dragged when its own x
    // differs from that. So 50 makes the press, and 150 a drag of 100 pixels.
    const auto event = [&] (float x)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 10.0f }, juce::ModifierKeys::leftButtonModifier,
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, { 50.0f, 10.0f }, now, 1, x != 50.0f);
    };

    // The slider's own mouse handlers run here, so the slider itself has to report the start and
    // end of the drag, unlike in the fixture tests that call the editor's callbacks directly.
    slider.mouseDown (event (50.0f));
    slider.mouseDrag (event (150.0f));
    slider.mouseUp (event (150.0f));
    EXPECT_FALSE (holder->gestureInProgress);

    std::vector<juce::String> gestures;
    // The number of value changes in a drag does not matter here, so they are dropped and only the
    // order of the gesture events is compared.
    std::copy_if (host.events.begin(), host.events.end(), std::back_inserter (gestures), [] (const juce::String& e)
                  { return ! e.startsWith ("value"); });
    return gestures;
}
} // namespace

TEST (SliderDragGestures, ADragOpensOneGestureAndClosesItWithOrWithoutAnEngine)
{
    const auto widgets = "form size(200, 100)\nrslider bounds(0, 0, 50, 50) channel(\"gain\") range(0, 10, 5)";
    const std::vector<juce::String> beginThenEnd{ "begin", "end" };

    LoadedDocument compiled (widgets);
    ASSERT_TRUE (compiled.processor.csdCompiledWithoutError());
    EXPECT_EQ (gesturesOfADrag (compiled.processor), beginThenEnd) << "a compiled document";

    // The instrument body is not valid Csound, so compiling fails while the widget lines still
    // declare "gain".
    LoadedDocument broken (widgets, "instr 1\n this is not csound\nendin");
    ASSERT_FALSE (broken.processor.csdCompiledWithoutError());
    EXPECT_EQ (gesturesOfADrag (broken.processor), beginThenEnd) << "a document that failed to compile";

    // A processor whose document is missing makes no engine; its parameters still tell the host.
    TestFolder folder;
    VelmoraPluginProcessor engineless (folder.getFile ("Missing.csd"), CsoundPluginProcessor::BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true));
    ASSERT_EQ (engineless.getCsound(), nullptr);
    // There is no document to declare the parameter, so it is added by hand with the same range of
    // 0 to 10 and start value of 5.
    engineless.addPluginParameter (std::make_unique<VelmoraPluginParameter> (engineless, juce::ValueTree(), "gain", "gain", 0.0f, 10.0f, 5.0f,
                                                                             0.0f, 1.0f, true, juce::String(), juce::String(), false));
    EXPECT_EQ (gesturesOfADrag (engineless), beginThenEnd) << "no engine";
}
