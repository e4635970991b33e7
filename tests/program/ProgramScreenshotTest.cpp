#include "ProgramProcess.h"
#include "ProgramScreen.h"

using namespace ProgramProcess;

// The real program on the bundled example opens its window at the form's size and draws its title,
// the sliders, the waveform combo box, the echo button, the keyboard and the console.
TEST (Program, ShowsTheBundledFormWithItsSliders)
{
    const auto program = findProgram();
    ASSERT_TRUE (program.existsAsFile()) << "the standalone program is not built";

    const auto folder = juce::File (VELMORA_TEST_BINARY_DIR).getChildFile ("program-screenshot").getNonexistentChildFile ("run", "", false);
    ASSERT_TRUE (folder.getChildFile ("home/.config").createDirectory());
    const auto executable = folder.getChildFile ("VelmoraScreen");

    if (link (program.getFullPathName().toRawUTF8(), executable.getFullPathName().toRawUTF8()) != 0)
        ASSERT_TRUE (program.copyFileTo (executable));

    ASSERT_TRUE (juce::File (VELMORA_TEST_SOURCE_DIR).getChildFile ("examples/Velmora.csd").copyFileTo (folder.getChildFile ("VelmoraScreen.csd")));

    ProcessGroup server;
    const auto serverLog = folder.getChildFile ("xvfb.log");
    juce::String displayName;
    ASSERT_TRUE (startDisplayServer (server, serverLog, displayName)) << serverLog.loadFileAsString();

    juce::StringPairArray environment;
    environment.set ("DISPLAY", displayName);
    environment.set ("HOME", folder.getChildFile ("home").getFullPathName());
    environment.set ("JACK_NO_START_SERVER", "1");

    ProcessGroup velmora;
    ASSERT_TRUE (velmora.start ({ executable.getFullPathName() }, environment, folder.getChildFile ("program.log")));

    ScreenReader screen (displayName);
    ASSERT_TRUE (screen.isOpen());

    // The form's colour(32, 34, 44) fills the editor wherever no widget covers it.
    const auto formColour = juce::Colour (32, 34, 44);
    juce::Image shot;
    juce::Rectangle<int> form;
    const bool formShown = waitUntil ([&]
                                      {
                                          shot = screen.capture();
                                          form = boundsOfColour (shot, formColour);
                                          return ! velmora.isRunning() || form.getWidth() >= 500; },
                                      60000);

    if (auto stream = folder.getChildFile ("screen.png").createOutputStream())
        juce::PNGImageFormat().writeImageToStream (shot, *stream);

    ASSERT_TRUE (formShown && velmora.isRunning()) << folder.getChildFile ("program.log").loadFileAsString();
    EXPECT_EQ (form.getWidth(), 500);
    EXPECT_EQ (form.getHeight(), 340);

    // Six rotary sliders of 75 x 75 at x = 10, 90, ... 410, y = 30: their knobs cover their centres.
    for (int i = 0; i < 6; ++i)
    {
        const auto centre = form.getPosition() + juce::Point<int> (10 + 80 * i + 37, 30 + 37);
        EXPECT_NE (shot.getPixelAt (centre.x, centre.y), formColour) << "slider " << i << " is not drawn";
    }

    // Between the sliders the form shows through.
    EXPECT_EQ (shot.getPixelAt (form.getX() + 87, form.getY() + 67), formColour);

    // The combo box at (10, 120) and the button at (140, 120) cover the form.
    EXPECT_NE (shot.getPixelAt (form.getX() + 70, form.getY() + 132), formColour) << "the combo box is not drawn";
    EXPECT_NE (shot.getPixelAt (form.getX() + 190, form.getY() + 132), formColour) << "the button is not drawn";

    // The keyboard at (10, 155) shows white keys below its black ones, right of its scroll button.
    EXPECT_EQ (shot.getPixelAt (form.getX() + 10 + 40, form.getY() + 155 + 85), juce::Colour (0xfff5f5f5)) << "the keyboard is not drawn";

    // The title's letters in the label at (10, 6, 240, 20); the console's own dark field at
    // (10, 258, 480, 74), with the engine's messages in its text colour.
    const auto countOfColour = [&] (juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (matches (shot.getPixelAt (form.getX() + x, form.getY() + y)))
                    ++count;

        return count;
    };

    EXPECT_GT (countOfColour ({ 10, 6, 240, 20 }, [] (juce::Colour c)
                              { return c.getBrightness() > 0.5f; }),
               20)
        << "the title is not drawn";
    // The console is the last widget painted, and its lines may cover any one pixel of its field: a
    // third of the field in the console's own colour shows it, once a loaded machine has drawn it.
    EXPECT_TRUE (waitUntil ([&]
                            {
                                shot = screen.capture();
                                return countOfColour ({ 10, 258, 480, 74 }, [] (juce::Colour c)
                                                      { return c == juce::Colour (16, 17, 22); })
                                       > 480 * 74 / 3; },
                            20000))
        << "the console is not drawn";
    EXPECT_TRUE (waitUntil ([&]
                            {
                                shot = screen.capture();
                                return countOfColour ({ 10, 258, 480, 74 }, [] (juce::Colour c)
                                                      { return c.getGreen() > 100 && c.getGreen() > c.getRed() + 20; }) > 0; },
                            20000))
        << "the console shows none of the engine's messages";

    // The display connection closes before the server goes (the reader is destroyed first).
    velmora.stop();

    folder.deleteRecursively();
}
