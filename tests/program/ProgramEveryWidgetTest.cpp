// The widget table brings in JUCE's interface classes, which must come before the X11 headers
// (X11 defines KeyPress).
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetTable.h"

#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
const juce::Colour formColour (38, 44, 58);
constexpr int formWidth = 920;

struct DeclaredWidget
{
    juce::String type;
    juce::Rectangle<int> bounds;
};

/** Every widget line of the document's widget section, read by the program's own parser. */
std::vector<DeclaredWidget> readWidgets (const juce::File& document)
{
    std::vector<DeclaredWidget> widgets;
    const auto lines = juce::StringArray::fromLines (document.loadFileAsString());

    for (int i = 1; i < lines.size() && ! lines[i].startsWithIgnoreCase ("</Velmora>"); ++i)
    {
        if (lines[i].trim().isEmpty() || lines[i].trim().startsWith ("form "))
            continue;

        juce::ValueTree node ("widget");
        parseWidgetDeclaration (node, lines[i].trim(), i);
        widgets.push_back ({ getWidgetStringProperty (node, VelmoraIds::type), getWidgetBounds (node) });
    }

    return widgets;
}

bool makesWidgets (const juce::String& type)
{
    const auto* row = getProgramWidgetTable().findRow (type);
    return row != nullptr && row->create != nullptr;
}

/** The pixels of the area, in form coordinates, that differ from the form's colour. */
int countDrawnPixels (const juce::Image& shot, juce::Point<int> formOrigin, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shot.getPixelAt (formOrigin.x + x, formOrigin.y + y) != formColour)
                ++count;

    return count;
}

/** A widget counts as drawn when at least one pixel in a hundred of its area (and at least a few)
    is not the form's; thin lines and paths draw little more than that.
*/
bool isDrawn (const juce::Image& shot, juce::Point<int> formOrigin, juce::Rectangle<int> bounds)
{
    return countDrawnPixels (shot, formOrigin, bounds) >= juce::jmax (4, bounds.getWidth() * bounds.getHeight() / 100);
}
} // namespace

// The whole-interface example declares every widget type the program knows, each in a place of
// its own.
TEST (ProgramEveryWidget, TheExampleDeclaresEveryTypeOfTheWidgetTableApart)
{
    const auto widgets = readWidgets (juce::File (VELMORA_TEST_SOURCE_DIR).getChildFile ("examples/EveryWidget.csd"));
    juce::StringArray declared;

    for (const auto& w : widgets)
        declared.addIfNotAlreadyThere (w.type);

    for (const auto& row : getProgramWidgetTable().getRows())
    {
        EXPECT_TRUE (declared.contains (row.type)) << "the example has no \"" << row.type << "\"";
        EXPECT_TRUE (makesWidgets (row.type)) << "\"" << row.type << "\" makes no widget";
    }

    for (const auto& type : declared)
        EXPECT_NE (getProgramWidgetTable().findRow (type), nullptr) << "\"" << type << "\" is no widget type";

    // Widgets that overlapped could hide one another from the on-screen check.
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        EXPECT_TRUE (juce::Rectangle<int> (formWidth, 640).contains (widgets[i].bounds)) << widgets[i].type << " lies outside the form";

        for (size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE (widgets[i].bounds.intersects (widgets[j].bounds)) << widgets[i].type << " overlaps " << widgets[j].type;
    }
}

// The real program opens the example and draws every widget inside its bounds and nothing between
// them.
TEST (ProgramEveryWidget, EveryWidgetIsDrawnWhereItsBoundsSay)
{
    const auto examples = juce::File (VELMORA_TEST_SOURCE_DIR).getChildFile ("examples");
    ProgramRun run ("VelmoraEveryWidget");
    ASSERT_TRUE (examples.getChildFile ("EveryWidget.csd").copyFileTo (run.getDocument()));
    ASSERT_TRUE (examples.getChildFile ("EveryWidget.txt").copyFileTo (run.folder.getChildFile ("EveryWidget.txt")));
    const auto widgets = readWidgets (run.getDocument());

    ASSERT_TRUE (run.start()) << run.getLog();
    ASSERT_TRUE (run.waitForWindow (60000 * sanitizerSlowdown)) << run.getLog();

    ScreenReader screen (run.getDisplayName());
    ASSERT_TRUE (screen.isOpen());

    // The pointer stays off the window, so nothing shows a hover state or a tooltip.
    screen.moveMouse ({ 1, 1 });

    const auto form = findForm (screen, formColour, formWidth);
    ASSERT_FALSE (form.isEmpty()) << "the form is not on the screen\n"
                                  << run.getLog();

    juce::Image shot;
    juce::StringArray faults;

    const auto check = [&]
    {
        shot = screen.capture();
        faults.clear();

        for (const auto& w : widgets)
        {
            if (! isDrawn (shot, form.getPosition(), w.bounds))
                faults.add (w.type + " is not drawn in " + w.bounds.toString());
        }

        // Outside every widget the form shows through: no widget draws beside its place.
        juce::RectangleList<int> outside (juce::Rectangle<int> (form.getWidth(), form.getHeight()));

        for (const auto& w : widgets)
            outside.subtract (w.bounds);

        for (const auto& area : outside)
            if (const auto stray = countDrawnPixels (shot, form.getPosition(), area); stray > 0)
                faults.add (juce::String (stray) + " pixels drawn between the widgets in " + area.toString());

        return faults.isEmpty();
    };

    waitUntil (check, 20000 * sanitizerSlowdown);

    // What the screen showed stays for a look after a failure.
    const auto failureShot = juce::File (VELMORA_TEST_BINARY_DIR).getChildFile ("every-widget-failure.png");
    failureShot.deleteFile();

    if (! faults.isEmpty())
        if (auto stream = failureShot.createOutputStream())
            juce::PNGImageFormat().writeImageToStream (shot, *stream);

    EXPECT_TRUE (faults.isEmpty()) << faults.joinIntoString ("\n");
    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
}
