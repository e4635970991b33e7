/*
 * Pins down the helpers that read a widget's colours, line breaks, fonts, files and images, and
 * the bubble that shows a value beside a component. The node tests set properties on a bare
 * ValueTree and call the helper directly, with no editor or processor. The file test also depends
 * on order, because it switches the working folder of the whole process and must switch it back.
 */
#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "tests/processor/ProcessorTestHelpers.h"
#include "widgets/ValueBubble.h"
#include "widgets/WidgetColours.h"
#include "model/WidgetFiles.h"
#include "widgets/WidgetImages.h"
#include "widgets/WidgetText.h"

TEST (WidgetColours, HexTextsParseLeniently)
{
    struct Case
    {
        const char* text;
        juce::uint32 argb;
    };

    // Characters that are not hex digits are skipped, so "#FF-10-20-30" reads as ff102030. A lone
    // "0" is the whole ARGB number, hence transparent black rather than opaque.
    for (const auto& c : { Case{ "ff93d200", 0xff93d200 }, Case{ "0", 0x00000000 }, Case{ "", 0x00000000 },
                           Case{ "#FF-10-20-30", 0xff102030 }, Case{ "b2808080", 0xb2808080 } })
        EXPECT_EQ (colourFromText (c.text).getARGB(), c.argb) << c.text;

    juce::ValueTree node ("widget");
    EXPECT_EQ (getWidgetColour (node, VelmoraIds::colour), juce::Colour (0x00000000));
    node.setProperty (VelmoraIds::colour, "ff0000ff", nullptr);
    EXPECT_EQ (getWidgetColour (node, VelmoraIds::colour), juce::Colour (0xff0000ff));
}

TEST (WidgetText, BackslashNIsALineBreakAndTallFontsAreNoFonts)
{
    EXPECT_EQ (expandLineBreaks ("one\\ntwo\\nthree"), "one\ntwo\nthree");
    EXPECT_EQ (expandLineBreaks ("no break\\t"), "no break\\t");

    const juce::Font own (11.0f);
    // A height of 1000 gives way to the widget's own font while 900 is still taken, so the limit
    // lies above 900 and no higher than 1000.
    EXPECT_EQ (chooseWidgetFont (juce::Font (1000.0f), own).getHeight(), 11.0f);
    EXPECT_EQ (chooseWidgetFont (juce::Font (900.0f), own).getHeight(), 900.0f);
    EXPECT_EQ (chooseWidgetFont (juce::Font (14.0f), own).getHeight(), 14.0f);
}

TEST (WidgetFiles, NamesResolveBesideTheDocumentOrInTheWorkingFolder)
{
    TestFolder folder;
    const auto document = folder.write ("Synth.csd", "<CsoundSynthesizer></CsoundSynthesizer>");
    folder.folder.getChildFile ("images").createDirectory();
    // One letter is enough for the path checks, and since it is no PNG data the decoding check at
    // the end can use the same file.
    const auto image = folder.write ("images/knob.png", "x");

    juce::ValueTree node ("widget");
    node.setProperty (VelmoraIds::csdfile, document.getFullPathName(), nullptr);
    EXPECT_EQ (getWidgetFile (node, "images/knob.png"), image);
    EXPECT_EQ (getWidgetFile (node, "images\\knob.png"), image);

    // Without a document path the working folder holds the files, never the file-system root.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The comparison below is an EXPECT, not an ASSERT, so a failure still reaches the line that
    // restores the previous folder.
    folder.folder.setAsCurrentWorkingDirectory();
    node.setProperty (VelmoraIds::csdfile, "", nullptr);
    EXPECT_EQ (getWidgetFile (node, "images/knob.png"), image);
    previous.setAsCurrentWorkingDirectory();

    // The document exists too, so being an existing file is not enough to be usable.
    EXPECT_TRUE (isUsableWidgetFile (image));
    EXPECT_FALSE (isUsableWidgetFile (document));
    EXPECT_FALSE (isUsableWidgetFile (folder.folder.getChildFile ("images")));
    EXPECT_FALSE (isUsableWidgetFile (folder.folder.getChildFile ("missing.png")));

    // A file that names no image decodes to nothing.
    node.setProperty (VelmoraIds::csdfile, document.getFullPathName(), nullptr);
    node.setProperty (VelmoraIds::imgslider, "images/knob.png", nullptr);
    EXPECT_FALSE (loadWidgetImage (node, VelmoraIds::imgslider).isValid());
    node.setProperty (VelmoraIds::imgslider, "", nullptr);
    EXPECT_FALSE (loadWidgetImage (node, VelmoraIds::imgslider).isValid());
}

TEST (ValueBubble, ShowsItsTextInTheEditorAndHidesAtOnce)
{
    juce::Component editor, target;
    editor.setSize (300, 200);
    // The target spans 100 to 140 both ways, so its centre is (120, 120). Target and bubble are
    // both children of the editor, which lets their bounds be compared directly.
    target.setBounds (100, 100, 40, 40);
    editor.addAndMakeVisible (target);

    ValueBubble bubble;
    EXPECT_EQ (bubble.getBounds(), juce::Rectangle<int> (0, 0, 50, 20));
    bubble.attachTo (nullptr);
    EXPECT_EQ (bubble.getParentComponent(), nullptr);

    bubble.attachTo (&editor);
    EXPECT_EQ (bubble.getParentComponent(), &editor);
    EXPECT_FALSE (bubble.isVisible());

    bubble.showText (target, "cutoff: 0.5", 1000);
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getShownText(), "cutoff: 0.5");

    // It points at the target from outside it.
    EXPECT_FALSE (bubble.getBounds().contains (target.getBounds().getCentre()));

    // No message loop runs before the next check, so the bubble has to be hidden within this call.
    bubble.hideNow();
    EXPECT_FALSE (bubble.isVisible());
}
