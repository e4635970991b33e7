/*
 * Checks how the console widget takes in the messages of a running instrument. One test goes
 * through a real engine: Csound prints, the widget's timer fires on the message loop, and the text
 * appears in the editor. The fixture's make() stops that timer, so the tests built on it call
 * appendMessages() directly and know exactly what arrived. The tests that build a console by hand
 * use the fixture's folder and host, either to watch the timer run or to change the node's
 * properties and look at the result.
 */
#include "tests/widgets/WidgetFixture.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraCsoundConsole.h"

namespace
{
using namespace WidgetTestSupport;
namespace Ids = VelmoraIds;

struct ConsoleFixture : public WidgetFixture<VelmoraCsoundConsole>
{
    // Hides the base class's make() and calls it by its qualified name. A running timer could add
    // text between two appendMessages() calls as soon as the message loop ran.
    std::unique_ptr<VelmoraCsoundConsole> make (const juce::String& declaration)
    {
        auto console = WidgetFixture::make (declaration);
        console->stopTimer(); // the tests hand the messages over themselves
        return console;
    }
};
} // namespace

TEST (VelmoraCsoundConsoleEngine, ShowsARealEnginesMessagesOnItsTimer)
{
    // printf prints only when its trigger changes to a positive value, so the instrument stays
    // silent until the "go" channel is set to 1.
    OpenInstrument instrument (instrumentPlaying ("kGo chnget \"go\"\nprintf \"hello from the instrument\\n\", kGo"),
                               "csoundoutput bounds(10, 10, 300, 200), channel(\"console\")");
    auto* console = instrument.find<VelmoraCsoundConsole> ("console");
    ASSERT_NE (console, nullptr);

    instrument.play (256);
    dispatchMessages (250); // what starting printed arrives first
    EXPECT_FALSE (console->getText().contains ("hello from the instrument"));

    instrument.processor->getCsound()->SetControlChannel ("go", 1.0);
    instrument.play (256);
    // play() has rendered the audio that prints the line, but no messages have been dispatched
    // since, so no timer callback has had a chance to fetch it.
    EXPECT_FALSE (console->getText().contains ("hello from the instrument")); // not before the timer fires

    // Waits in steps of 20 ms and gives up after 5 seconds, so a slow machine gets time while a
    // fast one leaves the loop early.
    for (int waited = 0; waited < 5000 && ! console->getText().contains ("hello from the instrument"); waited += 20)
        dispatchMessages (20);

    EXPECT_TRUE (console->getText().contains ("hello from the instrument"));
    EXPECT_EQ (console->getCaretPosition(), console->getTotalNumChars());
    EXPECT_TRUE (console->isMultiLine());
    EXPECT_FALSE (console->isReadOnly());
}

TEST_F (ConsoleFixture, NewMessagesGoAtTheEndWhateverTheCaretOrSelection)
{
    auto console = make ("csoundoutput bounds(0, 0, 300, 200)");

    // A caret at the end follows the output.
    console->appendMessages ("first line\n");
    console->appendMessages ("second line\n");
    EXPECT_EQ (console->getText(), "first line\nsecond line\n");
    EXPECT_EQ (console->getCaretPosition(), console->getTotalNumChars());

    // A caret placed in the middle stays there.
    console->setCaretPosition (3);
    console->appendMessages ("third\n");
    EXPECT_EQ (console->getText(), "first line\nsecond line\nthird\n");
    EXPECT_EQ (console->getCaretPosition(), 3);

    // A selection is neither replaced nor lost.
    console->setHighlightedRegion ({ 6, 10 });
    console->appendMessages ("fourth\n");
    EXPECT_EQ (console->getText(), "first line\nsecond line\nthird\nfourth\n");
    EXPECT_EQ (console->getHighlightedText(), "line");

    // Nothing to show changes nothing.
    console->appendMessages ({});
    // The selection made before "fourth" was appended is still there, so an empty batch passes
    // through without touching it.
    EXPECT_EQ (console->getHighlightedText(), "line");
}

TEST_F (ConsoleFixture, AnInstrumentPrintingForeverKeepsTheTextBounded)
{
    auto console = make ("csoundoutput bounds(0, 0, 300, 200)");
    const juce::String line ("k-rate report: a value that keeps changing over the hour\n");
    juce::String batch;
    for (int i = 0; i < 100; ++i)
        batch << line;

    int lineNumber = 0;
    // A batch is 100 lines of 57 characters, 5700 in all, so 120 polls hand over more than 684,000
    // characters. The limit is asserted after each poll, because a check at the end alone would
    // miss a text that grew too long in between.
    for (int poll = 0; poll < 120; ++poll)
    {
        console->appendMessages (batch + "poll " + juce::String (poll) + "\n");
        ++lineNumber;
        ASSERT_LE (console->getTotalNumChars(), VelmoraCsoundConsole::maximumCharacters);
    }

    const auto shown = console->getText();
    // How much is left depends on how long ago the last trim was, so this only guards against a
    // trim that throws nearly everything away.
    EXPECT_GE (shown.length(), VelmoraCsoundConsole::keptCharacters / 2);
    EXPECT_TRUE (shown.endsWith ("poll 119\n"));
    EXPECT_FALSE (shown.contains ("poll 0\n"));
    EXPECT_TRUE (shown.startsWith ("k-rate report") || shown.startsWith ("poll ")); // whole lines only
    EXPECT_EQ (console->getCaretPosition(), console->getTotalNumChars());
}

TEST_F (ConsoleFixture, TheTimerAsksTheHostEveryHundredMilliseconds)
{
    auto node = folder.node ("csoundoutput bounds(0, 0, 300, 200)");
    VelmoraCsoundConsole console (node, &host);
    EXPECT_EQ (console.getTimerInterval(), 100);

    // Set after construction, so the text can only arrive through a later poll.
    host.consoleText = "polled\n";

    // One assignment has to show up twice, which takes two timer callbacks and so proves that the
    // timer repeats. startsWith() allows for further polls that add more copies.
    for (int waited = 0; waited < 3000 && ! console.getText().startsWith ("polled\npolled\n"); waited += 20)
        dispatchMessages (20);

    EXPECT_TRUE (console.getText().startsWith ("polled\npolled\n"));
}

TEST_F (ConsoleFixture, StyleSwitchesAllTextBetweenMonospacedAndDefault)
{
    auto node = folder.node ("csoundoutput bounds(0, 0, 300, 200), style(\"monospaced\"), colour(0, 0, 0), fontColour(0, 255, 0)");
    VelmoraCsoundConsole console (node, &host);
    console.stopTimer();
    EXPECT_TRUE (console.isUsingMonospacedFont());
    EXPECT_EQ (console.getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());

    // A ValueTree calls its listeners inside setProperty(), so the new font can be checked at once
    // without dispatching messages.
    node.setProperty (Ids::style, "plain", nullptr);
    EXPECT_FALSE (console.isUsingMonospacedFont());
    EXPECT_EQ (console.getFont().getTypefaceName(), juce::Font().getTypefaceName());

    // Taken before the colours change, to show below that neither colour nor fontColour alters the
    // selection highlight.
    const auto highlight = console.findColour (juce::TextEditor::highlightColourId);
    node.setProperty (Ids::colour, "FF0000FF", nullptr);
    node.setProperty (Ids::fontColour, "FFFF0000", nullptr);
    EXPECT_EQ (console.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff0000ff));
    EXPECT_EQ (console.findColour (juce::TextEditor::textColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (console.findColour (juce::TextEditor::highlightColourId), highlight);

    // The console is empty, so the pixel at its middle column shows plain background.
    const auto image = DecorationTestSupport::renderOn (console, DecorationTestSupport::white);
    EXPECT_TRUE (DecorationTestSupport::pixelIs (image, 150, 150, DecorationTestSupport::blue, 3));
}
