/*
 * Checks how an option button picks the text for its value and moves on to the next one. The value
 * is an index from 0, and a click writes the next index to the channel. The button's text follows
 * when that value comes back to its node, so the end-to-end test has to run messages and then the
 * widget update after a click. The other tests cover the style, the colours and the wrap after the
 * last text.
 */
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraOptionButton.h"

using namespace WidgetTestSupport;

namespace
{
// The buttons keep a pointer to this host. A test sets the host's form style before it makes the
// button concerned.
struct OptionButtonFixture : public ::testing::Test
{
    std::unique_ptr<VelmoraOptionButton> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraOptionButton> (parseNode (declaration), &host);
    }

    FakeWidgetHost host;
};

const juce::String threeTexts ("optionbutton bounds(0, 0, 80, 24) channel(\"wave\") text(\"Sine\", \"Saw\", \"Square\")");
} // namespace

//==============================================================================
TEST_F (OptionButtonFixture, ShowsTheTextOfItsValue)
{
    // Fractions are cut off, so 1.7 shows index 1. A value equal to the number of texts, 3, shows
    // the first text, while 4 and -1 show nothing.
    struct Case
    {
        double value;
        const char* shown;
    } cases[]{ { 0.0, "Sine" }, { 2.0, "Square" }, { 1.7, "Saw" }, { 3.0, "Sine" }, { 4.0, "" }, { -1.0, "" } };

    auto button = make (threeTexts);
    EXPECT_EQ (button->getButtonText(), "Sine");
    // JUCE's own toggling is off, as the value alone decides what is shown.
    EXPECT_FALSE (button->getClickingTogglesState());

    for (const auto& c : cases)
    {
        button->widgetData.setProperty (VelmoraIds::value, c.value, nullptr);
        EXPECT_EQ (button->getButtonText(), c.shown) << c.value;
    }

    // The value read at construction counts the same way.
    EXPECT_EQ (make (threeTexts + " value(2)")->getButtonText(), "Square");
}

TEST_F (OptionButtonFixture, NextIndexWrapsAfterTheLastText)
{
    EXPECT_EQ (VelmoraOptionButton::getNextIndex (0, 3), 1);
    EXPECT_EQ (VelmoraOptionButton::getNextIndex (2, 3), 0);
    // A count of 0 gives index 0 instead of a division by zero.
    EXPECT_EQ (VelmoraOptionButton::getNextIndex (0, 0), 0) << "a single text that is no list";
}

TEST_F (OptionButtonFixture, FlatStyleTakesTheFlatLookUnlessTheFormIsLegacy)
{
    auto flat = make (threeTexts + " style(\"flat\")");
    EXPECT_EQ (&flat->getLookAndFeel(), &flat->flatLookAndFeel);

    host.formStyle = "legacy";
    auto legacy = make (threeTexts + " style(\"flat\")");
    // The same declaration as above; only the form's style differs.
    EXPECT_NE (&legacy->getLookAndFeel(), &legacy->flatLookAndFeel);
}

TEST_F (OptionButtonFixture, ColoursAndOutlineReachTheLookAndFeel)
{
    auto button = make (threeTexts + " colour:0(255, 0, 0) colour:1(0, 0, 255) fontColour(0, 255, 0) outlineThickness(3) corners(5)");
    // colour:0 is used for the off state and colour:1 for the on state.
    EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff0000ff));
    EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), juce::Colour (0xff00ff00));
    // The property's name is all lower case here, unlike the identifier in the declaration.
    EXPECT_EQ ((double) button->getProperties()["outlinethickness"], 3.0);
    EXPECT_EQ ((double) button->getProperties()["corners"], 5.0);
}

//==============================================================================
TEST (VelmoraOptionButtonEndToEnd, ClicksStepThroughTheTextsAndTheChannel)
{
    OpenInstrument instrument (instrumentPlaying ("kwave chnget \"wave\"\naout upsamp kwave\nouts aout, aout"),
                               "form size(200, 100)\n" + threeTexts);
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* button = instrument.find<VelmoraOptionButton> ("wave");
    ASSERT_NE (button, nullptr);

    // The button starts at index 0, so three clicks go to 1, to 2 and back to 0.
    for (const auto& [channelValue, text] : { std::pair<double, const char*> (1.0, "Saw"), { 2.0, "Square" }, { 0.0, "Sine" } })
    {
        button->triggerClick();
        // triggerClick only posts a message; the click happens when it is dispatched.
        dispatchMessages();
        EXPECT_DOUBLE_EQ (instrument.channel ("wave"), channelValue);

        // The processor's widget update brings the new index back, and the button shows its text.
        instrument.letWidgetsFollowChannels();
        EXPECT_EQ (button->getButtonText(), text);
    }

    const auto output = instrument.play (512);
    // The last click wrapped to index 0, so the output is silent again.
    EXPECT_EQ (output.getSample (0, 511), 0.0f);
}
