/*
 * Checks how a button built from a declaration line shows its state, colours, fonts and images,
 * and how clicks and new values move it. The fixture tests parse a line into a node, build the
 * button on a fake host, then change the node's properties and read the button back at once. The
 * end-to-end tests open a whole instrument and follow the click on to the channel, and in one case
 * to the rendered sound. Clicks travel as posted messages, so the message loop has to run between
 * a triggerClick and the check of its result.
 */
#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginParameter.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraButton.h"

namespace
{
namespace Ids = VelmoraIds;

/** Buttons made from declaration lines on a fake host, with a document beside their image files. */
struct VelmoraButtonFixture : public ::testing::Test
{
    // The document is passed along so that a relative image name such as on.png can be resolved to
    // the full path beside it.
    juce::ValueTree node (const juce::String& declaration) { return WidgetTestSupport::parseNode (declaration, document); }

    std::unique_ptr<VelmoraButton> make (const juce::String& declaration)
    {
        // The host is handed over by address and stays with the fixture. Buttons are locals of a
        // test body, so they are gone before the fixture's members are.
        return std::make_unique<VelmoraButton> (node (declaration), &host);
    }

    FakeWidgetHost host;
    TemporaryFolder folder;
    // Must stay declared after folder, because its initialiser writes the file into that folder.
    juce::File document{ folder.write ("Instrument.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};

using WidgetTestSupport::ClickCounter;

// The output is half the channel's value: 1 gives samples of 0.5 and 0 gives silence. The schedule
// line starts the instrument by itself, so the tests need no notes.
const char* const buttonOrchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                    "instr 1\n"
                                    "kon chnget \"drone\"\n"
                                    "outs a (kon) * 0.5, a (kon) * 0.5\n"
                                    "endin\n"
                                    "schedule 1, 0, 3600\n";
} // namespace

//==============================================================================
TEST_F (VelmoraButtonFixture, TextsFollowTheToggleState)
{
    struct Case
    {
        const char* declaration;
        const char* offText;
        const char* onText;
    };

    // A single text serves both states; with two, the first is for off and the second for on.
    const Case cases[] = {
        { "button bounds(0, 0, 80, 30) text(\"Play\")", "Play", "Play" },
        { "button bounds(0, 0, 80, 30) text(\"Off\", \"On\")", "Off", "On" },
    };

    for (const auto& c : cases)
    {
        auto button = make (c.declaration);
        EXPECT_FALSE (button->getToggleState()) << c.declaration;
        EXPECT_EQ (button->getButtonText(), c.offText) << c.declaration;
        EXPECT_TRUE (button->getClickingTogglesState());

        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_TRUE (button->getToggleState()) << c.declaration;
        EXPECT_EQ (button->getButtonText(), c.onText) << c.declaration;

        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (button->getButtonText(), c.offText) << c.declaration;
    }
}

TEST_F (VelmoraButtonFixture, ValueThresholds)
{
    // At creation the value is truncated; later any value above 0.9 turns the button on.
    struct Case
    {
        float initial;
        bool onAtCreation;
        float later;
        bool onLater;
    };

    // 0.95 truncates to 0 and leaves a new button off, while 0.96 arriving later is above 0.9 and
    // turns it on. 0.9 itself is not above the limit, so it stays off. 2 and -1 show that values
    // outside 0 to 1 are accepted too.
    const Case cases[] = {
        { 1.0f, true, 0.0f, false },
        { 0.95f, false, 0.96f, true },
        { 0.0f, false, 0.9f, false },
        { 0.0f, false, 0.91f, true },
        { 2.0f, true, -1.0f, false },
    };

    for (const auto& c : cases)
    {
        auto button = make ("button bounds(0, 0, 80, 30) text(\"Off\", \"On\") value(" + juce::String (c.initial) + ")");
        ClickCounter counter;
        // Attached after creation, so the counter hears only what the later value causes.
        button->addListener (&counter);

        EXPECT_EQ (button->getToggleState(), c.onAtCreation) << c.initial;
        EXPECT_EQ (button->getButtonText(), c.onAtCreation ? "On" : "Off") << c.initial;

        // Listeners of a value tree are called inside the property change, so no message loop is
        // needed before the checks.
        setWidgetNumberProperty (button->widgetData, Ids::value, c.later);
        EXPECT_EQ (button->getToggleState(), c.onLater) << c.later;
        EXPECT_EQ (button->getButtonText(), c.onLater ? "On" : "Off") << c.later;

        // Outside a radio group a new value is shown, never reported.
        EXPECT_TRUE (counter.clicked.isEmpty()) << c.later;
        // The counter is declared after the button and so destroyed before it; the button must not
        // keep a pointer to it.
        button->removeListener (&counter);
    }
}

TEST_F (VelmoraButtonFixture, RadioGroupMembersTurnEachOtherOffAndReportIt)
{
    // Buttons of a radio group switch each other off only among children of the same parent, so
    // all three are added to this one. It is declared first so that it outlives them.
    juce::Component parent;
    auto first = make ("button bounds(0, 0, 80, 30) channel(\"one\") radioGroup(\"A\")");
    auto second = make ("button bounds(0, 40, 80, 30) channel(\"two\") radioGroup(\"B\")");
    auto third = make ("button bounds(0, 80, 80, 30) channel(\"three\") radioGroup(\"A\") value(1)");

    // Ids are handed out from 100 in the order in which new names appear: A gets 100, B gets 101,
    // and the second A gets 100 again.
    EXPECT_EQ (first->getRadioGroupId(), 100);
    EXPECT_EQ (second->getRadioGroupId(), 101);
    EXPECT_EQ (third->getRadioGroupId(), 100);

    for (auto* button : { first.get(), second.get(), third.get() })
        parent.addAndMakeVisible (button);

    ClickCounter counter;
    first->addListener (&counter);
    third->addListener (&counter);

    // A new value on a member behaves like a click: the group's other member goes off, and both tell.
    setWidgetNumberProperty (first->widgetData, Ids::value, 1.0f);
    EXPECT_TRUE (first->getToggleState());
    // The third button started on through value(1), so this is a real change and not its initial
    // state.
    EXPECT_FALSE (third->getToggleState());
    EXPECT_TRUE (counter.clicked.contains ("one"));
    EXPECT_TRUE (counter.clicked.contains ("three"));

    // A click inside the group only turns a button on.
    counter.clicked.clear();
    third->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (third->getToggleState());
    EXPECT_FALSE (first->getToggleState());
    // This second click lands on a member that is already on. An ordinary toggle would go off, but
    // a radio group member stays on.
    third->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (third->getToggleState());
    EXPECT_FALSE (second->getToggleState()) << "another group is left alone";

    first->removeListener (&counter);
    third->removeListener (&counter);
}

TEST_F (VelmoraButtonFixture, LookAndFeelByStyleAndImages)
{
    const auto image = folder.folder.getChildFile ("on.png");
    {
        // The inner scope closes the stream, so the image is completely written before a button
        // looks for it.
        juce::Image pixels (juce::Image::ARGB, 4, 4, true);
        juce::FileOutputStream stream (image);
        juce::PNGImageFormat().writeImageToStream (pixels, stream);
    }

    auto flat = make ("button bounds(0, 0, 80, 30) style(\"flat\")");
    EXPECT_EQ (&flat->getLookAndFeel(), &flat->flatLookAndFeel);

    // An image takes precedence over the flat style: the button falls back to the main
    // look-and-feel and carries the image's full path in its component properties.
    auto flatWithImage = make ("button bounds(0, 0, 80, 30) style(\"flat\") imgFile(\"on\", \"on.png\")");
    EXPECT_FALSE (getWidgetStringProperty (flatWithImage->widgetData, Ids::imgbuttonon).isEmpty());
    EXPECT_EQ (&flatWithImage->getLookAndFeel(), &flatWithImage->mainLookAndFeel);
    EXPECT_EQ (flatWithImage->getProperties()["imgbuttonon"].toString(), image.getFullPathName());

    auto plain = make ("button bounds(0, 0, 80, 30) style(\"normal\")");
    EXPECT_EQ (&plain->getLookAndFeel(), &plain->mainLookAndFeel);

    // Set before the button is made. With the legacy form style the button installs no
    // look-and-feel of its own, so the lookup climbs to the parent's, even though the line asks
    // for flat.
    host.formStyle = "legacy";
    juce::Component parent;
    juce::LookAndFeel_V4 inherited;
    parent.setLookAndFeel (&inherited);
    auto legacy = make ("button bounds(0, 0, 80, 30) style(\"flat\")");
    parent.addAndMakeVisible (*legacy);
    EXPECT_EQ (&legacy->getLookAndFeel(), &inherited);
    parent.removeChildComponent (legacy.get());
    // The inherited look-and-feel is declared after the parent and destroyed before it, so the
    // parent has to let go of it first.
    parent.setLookAndFeel (nullptr);
}

TEST_F (VelmoraButtonFixture, FontStyleChangesOnlyTheButtonsOwnFont)
{
    // An unusual height, so that finding 17 in the button's font proves it was taken from the
    // host.
    host.customFont = juce::Font (17.0f);
    auto bold = make ("button bounds(0, 0, 80, 30) style(\"flat\") fontStyle(\"bold\")");

    EXPECT_TRUE (bold->flatLookAndFeel.customFont.isBold());
    EXPECT_EQ (bold->flatLookAndFeel.customFont.getHeight(), 17.0f);
    EXPECT_FALSE (host.customFont.isBold()) << "the editor's font is shared by every widget";

    // Made after the bold button from the same host font, so boldness leaking into the shared font
    // would show up here.
    auto plain = make ("button bounds(0, 0, 80, 30) style(\"flat\")");
    EXPECT_FALSE (plain->flatLookAndFeel.customFont.isBold());
}

TEST_F (VelmoraButtonFixture, ColoursAndDrawingValuesComeFromTheNode)
{
    // Colour 0 is the off colour and colour 1 the on colour, as the two lookups below confirm.
    auto button = make ("button bounds(0, 0, 80, 30) colour:0(255, 0, 0) colour:1(0, 255, 0) outlineColour(\"zz00ff00ff\") outlineThickness(3) corners(6)");

    EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (255, 0, 0));
    EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0, 255, 0));
    // Compared with what the node holds, not with the literal in the declaration, so the check
    // does not depend on how the parser stores the colour.
    EXPECT_EQ (button->getProperties()["outlinecolour"].toString(), getWidgetStringProperty (button->widgetData, Ids::outlineColour));
    EXPECT_EQ ((double) button->getProperties()["outlinethickness"], 3.0);
    EXPECT_EQ ((double) button->getProperties()["corners"], 6.0);

    // Off draws the off colour, on the on colour.
    const auto centre = [] (const juce::Image& image)
    { return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 4); };
    // The sampled pixel lies halfway across but only a quarter of the way down, away from the
    // middle where a button's text is drawn.
    const auto off = centre (LookAndFeelRendering::renderOnBlack (*button));
    // The limits are wide on purpose: they tell red from green while leaving room for shading in
    // the drawing.
    EXPECT_GT (off.getRed(), 120);
    EXPECT_LT (off.getGreen(), 80);

    // Changing the value on the node is enough to switch the drawn colour; no click is involved.
    setWidgetNumberProperty (button->widgetData, Ids::value, 1.0f);
    const auto on = centre (LookAndFeelRendering::renderOnBlack (*button));
    EXPECT_GT (on.getGreen(), 120);
    EXPECT_LT (on.getRed(), 80);

    // A later change of any other property applies the colours again.
    setWidgetStringProperty (button->widgetData, Ids::onColour, juce::Colour (0, 0, 255).toString());
    EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0, 0, 255));
}

TEST_F (VelmoraButtonFixture, PopupTextIsTheTooltipAndTheTableAttachesTheButton)
{
    // Goes through the static create function instead of make, because that is the path that
    // attaches the button to the host. It returns a more general type, hence the cast.
    auto button = VelmoraButton::create (host, node ("button bounds(0, 0, 80, 30) popupText(\"Starts the drone\")"));
    auto* widget = dynamic_cast<VelmoraButton*> (button.get());
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getTooltip(), "Starts the drone");
    // Exactly one attachment is expected, and the next line checks that it is this very button.
    ASSERT_EQ (host.attachedButtons.size(), 1u);
    EXPECT_EQ (host.attachedButtons[0], widget);

    // Emptying the property must clear the tooltip, not leave the old text standing.
    setWidgetStringProperty (widget->widgetData, Ids::popupText, {});
    EXPECT_TRUE (widget->getTooltip().isEmpty());
}

//==============================================================================
TEST (VelmoraButtonEndToEnd, ClicksMoveTheChannelOfALatchedButton)
{
    WidgetTestSupport::OpenInstrument instrument (buttonOrchestra, "form size(300, 100)\n"
                                                                   "button bounds(10, 10, 80, 30) channel(\"drone\") text(\"Drone off\", \"Drone on\")");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* drone = instrument.find<VelmoraButton> ("drone");
    ASSERT_NE (drone, nullptr);

    // Silence before the click shows that the channel starts at 0, so the later sound is the
    // click's doing.
    EXPECT_EQ (renderInBlocks (*instrument.processor, 256, 64).getMagnitude (0, 0, 256), 0.0f);

    drone->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (instrument.channel ("drone"), 1.0);
    EXPECT_EQ (drone->getButtonText(), "Drone on");
    // A channel value of 1 times 0.5 gives 0.5. The last of the 256 samples is read, by which time
    // the instrument has picked up the new value.
    EXPECT_NEAR (renderInBlocks (*instrument.processor, 256, 64).getSample (0, 255), 0.5f, 1.0e-6f);

    // The button is latched, so a second click is what releases it and takes the channel back to
    // 0.
    drone->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (instrument.channel ("drone"), 0.0);
    EXPECT_EQ (drone->getButtonText(), "Drone off");
}

TEST (VelmoraButtonEndToEnd, TheEditorHandsOutOneRadioGroupIdPerName)
{
    WidgetTestSupport::OpenInstrument instrument (buttonOrchestra, "form size(300, 200)\n"
                                                                   "button bounds(10, 10, 80, 30) channel(\"a1\") radioGroup(\"A\")\n"
                                                                   "button bounds(10, 50, 80, 30) channel(\"b1\") radioGroup(\"B\")\n"
                                                                   "button bounds(10, 90, 80, 30) channel(\"a2\") radioGroup(\"A\") value(1)\n"
                                                                   "button bounds(10, 130, 80, 30) channel(\"c1\") radioGroup(\"C\")");

    // The ids follow the order of the declarations: a2 reuses the 100 of a1, and c1 gets 102
    // because only two names came before it.
    const std::pair<const char*, int> expected[] = { { "a1", 100 }, { "b1", 101 }, { "a2", 100 }, { "c1", 102 } };

    for (const auto& [name, id] : expected)
    {
        auto* button = instrument.find<VelmoraButton> (name);
        ASSERT_NE (button, nullptr) << name;
        EXPECT_EQ (button->getRadioGroupId(), id) << name;
    }

    // Clicking a1 turns a2 off, and both channels follow.
    instrument.find<VelmoraButton> ("a1")->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (instrument.channel ("a1"), 1.0);
    // a2 was declared with value(1), and nobody clicked it: its channel falls because the group
    // turned it off.
    EXPECT_EQ (instrument.channel ("a2"), 0.0);
    EXPECT_FALSE (instrument.find<VelmoraButton> ("a2")->getToggleState());
}
