#include "EditorTestWidgets.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginParameter.h"

namespace
{
/** A combo box widget as the editor will make it: named after its node, with seven items. */
struct TestComboBox : public juce::ComboBox,
                      public VelmoraWidgetBase
{
    TestComboBox (juce::ValueTree node, VelmoraPluginEditor* owner)
        : VelmoraWidgetBase (owner)
    {
        for (int i = 1; i <= 7; ++i)
            addItem (juce::String (i), i);

        loadCommonProperties (this, node);
    }
};

/** An open editor whose document declares one widget of each kind that reports to the editor. */
struct ParameterFixture : public ::testing::Test
{
    static std::unique_ptr<juce::Component> makeComboBox (VelmoraPluginEditor& owner, juce::ValueTree node)
    {
        auto combo = std::make_unique<TestComboBox> (node, &owner);
        combo->addListener (&owner);
        return combo;
    }

    VelmoraPluginParameter& holder (const juce::String& id)
    {
        auto* found = document.processor.findPluginParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    juce::ComboBox* comboBox (const juce::String& name)
    {
        return dynamic_cast<juce::ComboBox*> (editor.findComponentByName (name));
    }

    LoadedDocument document{ "form size(400, 300)\n"
                             "rslider bounds(0, 0, 50, 50) channel(\"gain\") range(0, 10, 5)\n"
                             "hrange bounds(0, 60, 200, 20) channel(\"lo\", \"hi\") range(0, 100, 20:80)\n"
                             "button bounds(0, 90, 50, 20) channel(\"latched\") latched(1)\n"
                             "button bounds(0, 120, 50, 20) channel(\"momentary\") latched(0)\n"
                             "checkbox bounds(0, 150, 50, 20) channel(\"check\")\n"
                             "optionbutton bounds(0, 180, 50, 20) channel(\"option\") text(\"a\", \"b\", \"c\")\n"
                             "combobox bounds(0, 210, 80, 20) channel(\"choice\") text(\"a\", \"b\", \"c\")\n"
                             "combobox bounds(0, 240, 80, 20) channel(\"zoom\") mode(\"resize\")" };
    VelmoraPluginEditor editor{ document.processor, WidgetFactory::getDefault().withCreator ("combobox", makeComboBox) };
};
} // namespace

TEST_F (ParameterFixture, ASliderMovesItsHostParameterAndChannel)
{
    juce::Slider slider ("gain");
    slider.setRange (0.0, 10.0);
    slider.setValue (2.5, juce::dontSendNotification);

    editor.sliderValueChanged (&slider);
    EXPECT_NEAR (holder ("gain").hostParameter->getValue(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (document.channel ("gain"), 2.5, 1.0e-5);

    editor.sliderDragStarted (&slider);
    EXPECT_TRUE (holder ("gain").gestureInProgress);
    editor.sliderDragEnded (&slider);
    EXPECT_FALSE (holder ("gain").gestureInProgress);
}

TEST_F (ParameterFixture, ATwoValueSliderMovesItsMinimumAndMaximumParameters)
{
    juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    slider.setName ("lo");
    slider.setRange (0.0, 100.0);
    slider.setMinAndMaxValues (30.0, 70.0, juce::dontSendNotification);

    editor.sliderValueChanged (&slider);
    EXPECT_NEAR (document.channel ("lo"), 30.0, 1.0e-4);
    EXPECT_NEAR (document.channel ("hi"), 70.0, 1.0e-4);

    editor.sliderDragStarted (&slider);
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
        juce::TextButton button (name);
        button.setToggleState (true, juce::dontSendNotification);
        editor.buttonClicked (&button);
        EXPECT_EQ (document.channel (name), 1.0);
        EXPECT_FALSE (holder (name).gestureInProgress);

        button.setToggleState (false, juce::dontSendNotification);
        editor.buttonClicked (&button);
        EXPECT_EQ (document.channel (name), 0.0);
    }

    // A momentary button ignores clicks and sends whether the mouse is down at each state change.
    juce::TextButton momentary ("momentary");
    momentary.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&momentary);
    EXPECT_EQ (document.channel ("momentary"), 0.0);
    document.processor.getCsound()->SetControlChannel ("momentary", 5.0);
    editor.buttonStateChanged (&momentary);
    EXPECT_EQ (document.channel ("momentary"), 0.0);
}

TEST_F (ParameterFixture, AnOptionButtonStepsToItsNextItemAndWrapsAround)
{
    juce::TextButton button ("option");
    auto node = findWidgetTree (document.processor.widgetTree, "option", false);

    setWidgetNumberProperty (node, VelmoraIds::value, 0.0f);
    editor.buttonClicked (&button);
    EXPECT_NEAR (document.channel ("option"), 1.0, 1.0e-5);

    setWidgetNumberProperty (node, VelmoraIds::value, 2.0f);
    editor.buttonClicked (&button);
    EXPECT_NEAR (document.channel ("option"), 0.0, 1.0e-5);
}

TEST_F (ParameterFixture, AComboBoxSendsItsItemLimitedByItsRange)
{
    auto* combo = comboBox ("choice");
    ASSERT_NE (combo, nullptr);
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
    combo->setSelectedItemIndex (3, juce::dontSendNotification);
    editor.comboBoxChanged (combo);

    EXPECT_EQ (getWidgetNumberProperty (findWidgetTree (document.processor.widgetTree, "zoom", false), VelmoraIds::value), 4.0f);
    EXPECT_EQ (document.processor.resizeComboIndex, 4);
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
    EXPECT_EQ (document.processor.resizeComboIndex, -1);
    EXPECT_EQ (document.channel ("nobody"), 0.0);
}
