/*
 * Checks the checkbox widget at two levels. The fixture tests build it from a declaration line on
 * a fake host and read its pixels, toggle state, texts and listener calls, while the last test
 * opens a whole instrument and follows clicks to channels and audio. A property set on a
 * checkbox's node acts at once, so those tests assert straight after it; a triggered click waits
 * in the message queue until dispatchMessages runs.
 */
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraButton.h"
#include "widgets/controls/VelmoraCheckbox.h"

using namespace WidgetTestSupport;

namespace
{
// GoogleTest builds a new fixture for each test, so nothing left in the host carries over to the
// next one.
struct CheckboxFixture : public ::testing::Test
{
    // The checkbox receives the address of the fixture's host. Tests keep the returned pointer in
    // a local, so it is destroyed before the host is.
    std::unique_ptr<VelmoraCheckbox> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraCheckbox> (parseNode (declaration), &host);
    }

    FakeWidgetHost host;
};

// Each channel drives one output at half gain, so a channel at 1 gives samples of 0.5 and a
// channel at 0 gives silence. The note lasts 3600 seconds and so keeps sounding across all the
// blocks the test plays.
const char* const checkboxOrchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                      "instr 1\n"
                                      "kleft chnget \"left\"\n"
                                      "kright chnget \"right\"\n"
                                      "outs a (kleft) * 0.5, a (kright) * 0.5\n"
                                      "endin\n"
                                      "schedule 1, 0, 3600\n";
} // namespace

//==============================================================================
TEST_F (CheckboxFixture, SquareOrRoundFacesInTheOnColour)
{
    using namespace LookAndFeelRendering;

    // The face is as tall as the checkbox, at its left; "square" in any letter case.
    for (const auto* shape : { "square", "SQUARE", "Square" })
    {
        // With a height of 30 the face covers x from 0 to 29: (2, 2) probes its corner, (15, 15)
        // its centre, and (60, 15) lies beyond it in the text area.
        auto box = make (juce::String ("checkbox bounds(0, 0, 120, 30) channel(\"c\") text(\"Go\") colour:1(0, 255, 0) value(1) shape(\"") + shape + "\")");
        ASSERT_TRUE (box->getToggleState());
        EXPECT_TRUE (box->square) << shape;
        const auto image = renderOnBlack (*box);
        EXPECT_TRUE (isGreenDominant (image.getPixelAt (2, 2))) << shape;
        EXPECT_TRUE (isGreenDominant (image.getPixelAt (15, 15))) << shape;
        EXPECT_FALSE (isGreenDominant (image.getPixelAt (60, 15))) << "the text area stays dark";
    }

    auto round = make ("checkbox bounds(0, 0, 120, 30) channel(\"c\") text(\"Go\") colour:1(0, 255, 0) value(1) shape(\"round\")");
    const auto image = renderOnBlack (*round);
    EXPECT_FALSE (round->square);
    // A circle of diameter 30 has its centre near (15, 15) and a radius of 15. Pixel (1, 1) is
    // about 19 away, so it stays background, where a square face would fill it.
    EXPECT_TRUE (pixelIs (image, 1, 1, juce::Colours::black, 30)) << "a round face leaves the corners";
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (15, 15)));

    // Off, the face takes the off colour.
    auto off = make ("checkbox bounds(0, 0, 120, 30) channel(\"c\") colour:0(0, 0, 255) colour:1(0, 255, 0) shape(\"square\")");
    EXPECT_TRUE (isBlueDominant (renderOnBlack (*off).getPixelAt (15, 15)));
    EXPECT_EQ (&off->getLookAndFeel(), &off->lookAndFeel);
    EXPECT_FALSE (off->getWantsKeyboardFocus());
}

TEST_F (CheckboxFixture, OnlyExactlyOneTurnsItOnAtConstructionButAboveNineTenthsLater)
{
    auto box = make ("checkbox bounds(0, 0, 100, 30) channel(\"c\") value(0.95)");
    EXPECT_FALSE (box->getToggleState());

    box->widgetData.setProperty (VelmoraIds::value, 0.95, nullptr);
    EXPECT_TRUE (box->getToggleState());
    // The later threshold is strict: 0.9 itself counts as off, while the 0.95 above counted as on.
    box->widgetData.setProperty (VelmoraIds::value, 0.9, nullptr);
    EXPECT_FALSE (box->getToggleState());

    EXPECT_TRUE (make ("checkbox bounds(0, 0, 100, 30) channel(\"c\") value(1)")->getToggleState());
}

TEST_F (CheckboxFixture, ValueChangesReachListenersOnlyInsideARadioGroup)
{
    juce::Component parent;
    auto lone = make ("checkbox bounds(0, 0, 100, 30) channel(\"lone\")");
    auto first = make ("checkbox bounds(0, 40, 100, 30) channel(\"first\") radioGroup(\"A\") value(1)");
    auto second = make ("checkbox bounds(0, 80, 100, 30) channel(\"second\") radioGroup(\"A\")");

    // JUCE looks for the other members of a radio group among the children of the same parent, so
    // without this shared parent the second box could not switch the first one off.
    for (auto* box : { lone.get(), first.get(), second.get() })
        parent.addAndMakeVisible (box);

    // Declared after the boxes, the counter is destroyed before them, so it has to be removed from
    // all three at the end of the test.
    ClickCounter counter;

    for (auto* box : { lone.get(), first.get(), second.get() })
        box->addListener (&counter);

    lone->widgetData.setProperty (VelmoraIds::value, 1, nullptr);
    EXPECT_TRUE (lone->getToggleState());
    // The lone box changes its state silently, as it has no group partners to keep in step.
    EXPECT_TRUE (counter.clicked.isEmpty());

    second->widgetData.setProperty (VelmoraIds::value, 1, nullptr);
    EXPECT_TRUE (second->getToggleState());
    EXPECT_FALSE (first->getToggleState());
    // One property change yields two reports: the second box turning on, and the first being
    // turned off by the group.
    EXPECT_TRUE (counter.clicked.contains ("second"));
    EXPECT_TRUE (counter.clicked.contains ("first"));

    for (auto* box : { lone.get(), first.get(), second.get() })
        box->removeListener (&counter);
}

TEST_F (CheckboxFixture, TooltipStaysThePopupTextOfConstructionAndTextFollowsTheNode)
{
    auto box = make ("checkbox bounds(0, 0, 100, 30) channel(\"c\") text(\"Loop\") popupText(\"Loops the sample\")");
    EXPECT_EQ (box->getButtonText(), "Loop");
    EXPECT_EQ (box->getTooltip(), "Loops the sample");

    box->widgetData.setProperty (VelmoraIds::popupText, "Other", nullptr);
    box->widgetData.setProperty (VelmoraIds::text, "Repeat", nullptr);
    EXPECT_EQ (box->getTooltip(), "Loops the sample");
    EXPECT_EQ (box->getButtonText(), "Repeat");
}

//==============================================================================
TEST (VelmoraCheckboxEndToEnd, ClicksSetTheChannelAndRadioGroupsWithButtonsExcludeEachOther)
{
    OpenInstrument instrument (checkboxOrchestra, "form size(300, 200)\n"
                                                  "checkbox bounds(10, 10, 100, 30) channel(\"left\") radioGroup(\"side\")\n"
                                                  "button bounds(10, 50, 100, 30) channel(\"right\") radioGroup(\"side\")\n"
                                                  "checkbox bounds(10, 90, 100, 30) channel(\"solo\") text(\"Off\", \"On\")");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* left = instrument.find<VelmoraCheckbox> ("left");
    auto* right = instrument.find<VelmoraButton> ("right");
    auto* solo = instrument.find<VelmoraCheckbox> ("solo");
    ASSERT_TRUE (left != nullptr && right != nullptr && solo != nullptr);
    // JUCE reads group id 0 as no group, so equal ids alone would not prove that the two widgets
    // exclude each other.
    EXPECT_EQ (left->getRadioGroupId(), right->getRadioGroupId());
    EXPECT_NE (left->getRadioGroupId(), 0);

    left->triggerClick();
    dispatchMessages();
    EXPECT_EQ (instrument.channel ("left"), 1.0);
    // Csound's a() ramps from the old control value to the new one over a control period of 32
    // samples. Index 255 is the last of the 256 played, well past that ramp, so the level is
    // steady at 1 * 0.5.
    EXPECT_NEAR (instrument.play (256).getSample (0, 255), 0.5f, 1.0e-6f);

    // The button of the same group turns the checkbox off, and both channels follow.
    right->triggerClick();
    dispatchMessages();
    EXPECT_FALSE (left->getToggleState());
    EXPECT_EQ (instrument.channel ("left"), 0.0);
    EXPECT_EQ (instrument.channel ("right"), 1.0);

    // Played after the switch, the last sample shows the left output back at exactly zero and the
    // right one at half scale, so the engine saw both channel changes.
    const auto output = instrument.play (256);
    EXPECT_EQ (output.getSample (0, 255), 0.0f);
    EXPECT_NEAR (output.getSample (1, 255), 0.5f, 1.0e-6f);

    // A checkbox outside any group toggles on each click and shows its state's text.
    EXPECT_EQ (solo->getButtonText(), "Off");
    solo->triggerClick();
    dispatchMessages();
    EXPECT_EQ (instrument.channel ("solo"), 1.0);
    EXPECT_EQ (solo->getButtonText(), "On");
    solo->triggerClick();
    dispatchMessages();
    EXPECT_EQ (instrument.channel ("solo"), 0.0);
    EXPECT_EQ (solo->getButtonText(), "Off");
}
