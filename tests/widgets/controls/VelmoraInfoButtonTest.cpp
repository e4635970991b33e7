/*
 * Checks which targets an info button opens when clicked, and how it draws its caption and
 * colours. The fixture replaces the system launcher with a recorder, so a click leaves a list of
 * command arguments and starts no program. Targets that are neither web addresses nor existing
 * files must leave that list empty. The remaining tests change the node after construction to see
 * which properties are still followed.
 */
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/displays/DecorationTestSupport.h"
#include "widgets/SystemOpener.h"
#include "widgets/controls/VelmoraInfoButton.h"

namespace
{
using namespace WidgetTestSupport;
namespace Ids = VelmoraIds;

/** Info buttons beside a document, whose launches are recorded and never run. */
struct InfoButtonFixture : public ::testing::Test
{
    // Builds a new button for each target. The click is only posted, so the messages must be
    // dispatched while the button is still alive, before the function returns.
    juce::StringArray clickWith (const juce::String& fileText, const juce::String& style = {})
    {
        launches.clear();
        VelmoraInfoButton button (folder.node ("infobutton bounds(0, 0, 80, 30), text(\"Info\"), file(\"" + fileText + "\")"), &host,
                                  style);
        button.triggerClick();
        dispatchMessages (5);
        return launches;
    }

    DecorationTestSupport::DocumentFolder folder;
    FakeWidgetHost host;
    juce::StringArray launches;
    // Declared after launches, so it is destroyed first and its callback cannot outlive the list
    // it writes to.
    SystemOpener::ScopedLaunchOverride recorder{ [this] (const juce::StringArray& arguments)
                                                 {
                                                     // One launch becomes one entry. The bar keeps the
                                                     // arguments apart, so a path split at a space would
                                                     // show up as an extra part.
                                                     launches.add (arguments.joinIntoString ("|"));
                                                     return true;
                                                 } };
};
} // namespace

TEST_F (InfoButtonFixture, OpensOnlyWebAddressesAndExistingFilesThroughXdgOpen)
{
    const auto manual = folder.writeText ("manual.pdf", "%PDF");
    // The folder really exists, so the "docs" case shows that a directory is refused for being one
    // and not for being missing.
    folder.scratch.folder.getChildFile ("docs").createDirectory();
    // A name that starts with a dash could be read as an option by the launched program. The full
    // path starts with a slash instead.
    const auto tricky = folder.writeText ("-n.txt", "dash");

    const struct
    {
        juce::String file;
        juce::String launched; // empty: nothing is started
    } cases[]{
        { "https://example.org/help", "xdg-open|https://example.org/help" },
        { "http://example.org/find?q=a&b=c", "xdg-open|http://example.org/find?q=a&b=c" },
        { "manual.pdf", "xdg-open|" + manual.getFullPathName() },
        { manual.getFullPathName(), "xdg-open|" + manual.getFullPathName() },
        { "-n.txt", "xdg-open|" + tricky.getFullPathName() }, // a path, never an option
        { "missing.pdf", {} },
        { "docs", {} },
        { "example.org", {} },
        { "see https://example.org", {} }, // the scheme must come first
        { "file:///etc/passwd", {} },
        { "$(touch pwned)", {} },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        const auto launched = clickWith (c.file);

        if (c.launched.isEmpty())
            EXPECT_TRUE (launched.isEmpty()) << c.file;
        else
            EXPECT_EQ (launched, juce::StringArray (c.launched)) << c.file;
    }
}

TEST_F (InfoButtonFixture, TheTargetIsTheFileItWasMadeWith)
{
    auto node = folder.node ("infobutton bounds(0, 0, 80, 30), text(\"Info\"), file(\"https://example.org\")");
    VelmoraInfoButton button (node, &host, {});
    // Nothing follows this change: the click below still opens the address given at construction,
    // unlike colour and text in the next test, which do follow the node.
    node.setProperty (Ids::file, "https://elsewhere.example", nullptr);

    button.triggerClick();
    dispatchMessages (5);
    EXPECT_EQ (launches, juce::StringArray ("xdg-open|https://example.org"));
}

TEST_F (InfoButtonFixture, CaptionColoursAndFlatStyle)
{
    // The declaration holds a backslash followed by an n, which the caption turns into a real line
    // break.
    auto node = folder.node ("infobutton bounds(0, 0, 80, 40), text(\"More\\nhelp\"), colour:0(0, 0, 255), fontColour(255, 0, 0), style(\"flat\")");
    VelmoraInfoButton flat (node, &host, {});
    EXPECT_EQ (flat.getButtonText(), "More\nhelp");
    EXPECT_EQ (flat.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff0000ff));
    EXPECT_EQ (flat.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffff0000));
    EXPECT_NE (dynamic_cast<FlatButtonLookAndFeel*> (&flat.getLookAndFeel()), nullptr);

    // FF00FF00 is alpha first, so an opaque green. The listener runs inside setProperty(), and the
    // checks need no dispatch.
    node.setProperty (Ids::colour, "FF00FF00", nullptr);
    node.setProperty (Ids::text, "Other", nullptr);
    EXPECT_EQ (flat.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff00ff00));
    EXPECT_EQ (flat.getButtonText(), "Other");

    const auto image = DecorationTestSupport::renderOn (flat, DecorationTestSupport::white);
    // Near the left edge at half height, clear of the centred red caption, so the new background
    // colour is what gets sampled.
    EXPECT_TRUE (DecorationTestSupport::isGreenDominant (image.getPixelAt (4, 20)));

    // The same style("flat") as above, but the style passed to the constructor takes precedence
    // and the flat look is not installed.
    VelmoraInfoButton legacy (folder.node ("infobutton bounds(0, 0, 80, 40), style(\"flat\")"), &host, "legacy");
    EXPECT_EQ (dynamic_cast<FlatButtonLookAndFeel*> (&legacy.getLookAndFeel()), nullptr);
}
