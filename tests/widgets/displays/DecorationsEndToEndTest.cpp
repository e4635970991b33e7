/*
 * Opens a whole instrument, with orchestra, processor and editor, and checks the decorations as
 * the editor builds them. Values travel both ways: a press on an image writes to its channel,
 * while the meter and the light take theirs from channels once updateWidgetsFromChannels runs. The
 * popup widgets are steered through their nodes in the widget tree instead. Every test opens its
 * own instrument from the same two texts, so a changed line in either can affect all of them.
 */
#include "DecorationTestSupport.h"

#include "tests/TestDisplay.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraGroupBox.h"
#include "widgets/displays/VelmoraImage.h"
#include "widgets/displays/VelmoraLight.h"
#include "widgets/displays/VelmoraMeter.h"
#include "widgets/displays/VelmoraPath.h"
#include "widgets/displays/VelmoraPort.h"
#include "widgets/displays/VelmoraScrew.h"

namespace
{
using namespace DecorationTestSupport;
using WidgetTestSupport::OpenInstrument;
namespace Ids = VelmoraIds;

/** An instrument that drives the meter's channel from "drive" every control period. */
const char* const meterOrchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n"
                                   "kdrive chnget \"drive\"\n"
                                   "chnset kdrive, \"level\"\n"
                                   "endin\n"
                                   "schedule 1, 0, 3600\n";

// The tests look widgets up by channel name, so these names must stay unique. The line, ports,
// screw and path have none and are recognised by type, with bounds where the type alone is not
// enough.
const char* const decorations = "form size(400, 300)\n"
                                "image bounds(10, 10, 40, 40) channel(\"toggle\") mouseInteraction(1) colour(255, 0, 0)\n"
                                "line bounds(10, 60, 100, 2) colour(0, 255, 0)\n"
                                "light bounds(60, 10, 20, 20) channel(\"lamp\") colour(0, 255, 0)\n"
                                "cvinput bounds(90, 10, 20, 20)\n"
                                "cvoutput bounds(120, 10, 20, 20)\n"
                                "screw bounds(150, 10, 20, 20)\n"
                                "vmeter bounds(180, 10, 20, 100) channel(\"level\") outlineThickness(2)\n"
                                "hmeter bounds(210, 10, 100, 20) channel(\"hlevel\")\n"
                                "path bounds(10, 120, 100, 50) points(0, 0, 50, 40)\n"
                                "groupbox bounds(120, 120, 150, 100) text(\"Group\") channel(\"group\")\n"
                                "image bounds(0, 0, 60, 40) channel(\"panel\") popup(1) text(\"Panel\")\n"
                                "groupbox bounds(0, 0, 80, 50) channel(\"window\") popup(1) text(\"Window\")\n";
} // namespace

TEST (DecorationsEndToEnd, TheEditorMakesEveryDecorationWhereItsBoundsSay)
{
    OpenInstrument instrument (meterOrchestra, decorations);
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    // find needs the widget's type at compile time, so each row stores its outcome as a bool and
    // the loop can treat all types alike. The two popups are left out because their parent is a
    // window, not the form.
    const struct
    {
        const char* name;
        bool made;
        juce::Rectangle<int> bounds;
    } widgets[]{
        { "toggle", instrument.find<VelmoraImage> ("toggle") != nullptr, { 10, 10, 40, 40 } },
        { "lamp", instrument.find<VelmoraLight> ("lamp") != nullptr, { 60, 10, 20, 20 } },
        { "level", instrument.find<VelmoraMeter> ("level") != nullptr, { 180, 10, 20, 100 } },
        { "hlevel", instrument.find<VelmoraMeter> ("hlevel") != nullptr, { 210, 10, 100, 20 } },
        { "group", instrument.find<VelmoraGroupBox> ("group") != nullptr, { 120, 120, 150, 100 } },
    };

    for (const auto& widget : widgets)
    {
        SCOPED_TRACE (widget.name);
        ASSERT_TRUE (widget.made);
        EXPECT_EQ (instrument.editor->findComponentByName (widget.name)->getBounds(), widget.bounds);
        EXPECT_EQ (instrument.editor->findComponentByName (widget.name)->getParentComponent(), &instrument.editor->form);
    }

    // The types without a channel of their own: found by type among the editor's widgets.
    int lines = 0, ports = 0, screws = 0, paths = 0;

    for (auto* component : instrument.editor->components)
    {
        // A line is made as a VelmoraImage like the two images, so only its bounds tell it apart.
        if (auto* image = dynamic_cast<VelmoraImage*> (component); image != nullptr && image->getBounds() == juce::Rectangle<int> (10, 60, 100, 2))
            ++lines;

        // Input and output ports share one class, which is why the expected count is 2.
        ports += dynamic_cast<VelmoraPort*> (component) != nullptr ? 1 : 0;
        screws += dynamic_cast<VelmoraScrew*> (component) != nullptr && component->getBounds() == juce::Rectangle<int> (150, 10, 20, 20);
        paths += dynamic_cast<VelmoraPath*> (component) != nullptr && component->getBounds() == juce::Rectangle<int> (10, 120, 100, 50);
    }

    EXPECT_EQ (lines, 1);
    EXPECT_EQ (ports, 2);
    EXPECT_EQ (screws, 1);
    EXPECT_EQ (paths, 1);
}

TEST (DecorationsEndToEnd, EachPressOnAnImageWritesTheToggleToItsChannel)
{
    OpenInstrument instrument (meterOrchestra, decorations);
    auto* image = instrument.find<VelmoraImage> ("toggle");
    ASSERT_NE (image, nullptr);

    // A channel nobody has written reads 0, the same as the first expected value. Starting from 7
    // proves that the first press really writes.
    instrument.processor->getCsound()->SetControlChannel ("toggle", 7.0);

    for (double expected : { 0.0, 1.0, 0.0, 1.0 })
    {
        image->mouseDown (WidgetTestSupport::mouseAt (*image, { 5.0f, 5.0f }));
        EXPECT_EQ (instrument.channel ("toggle"), expected);
    }
}

TEST (DecorationsEndToEnd, TheInstrumentDrivesAMeterAndALightThroughTheirChannels)
{
    OpenInstrument instrument (meterOrchestra, decorations);
    auto* meter = instrument.find<VelmoraMeter> ("level");
    auto* light = instrument.find<VelmoraLight> ("lamp");
    ASSERT_NE (meter, nullptr);
    ASSERT_NE (light, nullptr);

    // The test sets "drive", not "level": the meter can only move if instrument 1 runs and copies
    // the value across. The lamp has no such step and is set directly.
    instrument.processor->getCsound()->SetControlChannel ("drive", 0.25);
    instrument.processor->getCsound()->SetControlChannel ("lamp", 0.5);
    // The order matters: rendering gives the instrument its control periods, and only afterwards
    // does the update hand the channel values to the widgets.
    renderInBlocks (*instrument.processor, 256, 64);
    instrument.processor->updateWidgetsFromChannels();

    // Inside the 2 pixel outline the 20 by 100 meter leaves 16 by 96. The overlay takes 71 of
    // those 96 rows from the top, about three quarters, leaving roughly the 0.25 of the level
    // below it.
    EXPECT_EQ (meter->getOverlay().getBounds(), juce::Rectangle<int> (2, 2, 16, 71));
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ (light->getLightColour().getAlpha(), 128);
}

TEST (DecorationsEndToEnd, PopupImagesAndGroupBoxesLiveInWindowsThatFollowVisible)
{
    if (! prepareTestDisplay())
        GTEST_SKIP() << "no display";

    OpenInstrument instrument (meterOrchestra, decorations);

    for (const juce::String name : { "panel", "window" })
    {
        SCOPED_TRACE (name);
        auto* widget = instrument.editor->findComponentByName (name);
        ASSERT_NE (widget, nullptr);
        // The cast also gives null for a widget without a parent, so the check below covers both a
        // missing window and one of the wrong type.
        auto* window = dynamic_cast<VelmoraPluginEditor::PopupDocumentWindow*> (widget->getParentComponent());
        ASSERT_NE (window, nullptr);

        // Off the shared display, so that bringing it to the front takes no other test's focus.
        window->removeFromDesktop();

        // A ValueTree is a handle to shared data, so properties set here change the processor's
        // own tree, and what the window writes back can be read from the same node.
        auto node = findWidgetTree (instrument.processor->getWidgetTree(), name, false);
        node.setProperty (Ids::visible, 1, nullptr);
        // Changing another property must leave the window shown.
        node.setProperty (Ids::alpha, 0.9, nullptr);
        EXPECT_TRUE (window->isVisible());

        node.setProperty (Ids::visible, 0, nullptr);
        EXPECT_FALSE (window->isVisible());

        // Shown again first, so that the close button has both a visible window and a set property
        // to change.
        node.setProperty (Ids::visible, 1, nullptr);
        EXPECT_TRUE (window->isVisible());

        // The window's close button hides it and clears "visible".
        window->closeButtonPressed();
        EXPECT_FALSE (window->isVisible());
        EXPECT_EQ ((int) node[Ids::visible], 0);
    }
}
