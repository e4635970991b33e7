#pragma once

#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "TestLogger.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"

/*  What the decoration tests share: nodes parsed from declaration lines beside a document in a
    scratch folder, pictures written there, and a logger that keeps what it is told.
*/
namespace DecorationTestSupport
{
using namespace LookAndFeelRendering;

/** The bytes of a PNG of the given size filled by the drawing. */
inline juce::MemoryBlock makePngData (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        draw (g);
    }

    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

inline juce::MemoryBlock makeSolidPng (juce::Colour colour, int width = 8, int height = 8)
{
    return makePngData (width, height, [colour] (juce::Graphics& g)
                        { g.fillAll (colour); });
}

/** A folder with a document in it; nodes made here resolve their files against it. */
struct DocumentFolder
{
    juce::ValueTree node (const juce::String& declaration) const
    {
        juce::ValueTree widgetTree ("widget");
        parseWidgetDeclaration (widgetTree, declaration, 0);
        widgetTree.setProperty (VelmoraIds::csdfile, document.getFullPathName(), nullptr);
        return widgetTree;
    }

    juce::File write (const juce::String& name, const juce::MemoryBlock& data) const
    {
        auto file = scratch.folder.getChildFile (name);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    juce::File writeText (const juce::String& name, const juce::String& text) const
    {
        auto file = scratch.folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    /** A name no other test uses, so the image cache never hands out another test's picture. */
    static juce::String uniqueName (const juce::String& stem, const juce::String& extension)
    {
        return stem + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + extension;
    }

    ScratchFolder scratch;
    juce::File document{ writeText ("Instrument.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};

/** A document window that is also a change broadcaster, as the editor's popup windows are. It
    stays off the desktop: tests run side by side on one display, and a window brought to the front
    there would take the focus from another test's menu.
*/
struct PopupWindow : public juce::DocumentWindow,
                     public juce::ChangeBroadcaster
{
    PopupWindow()
        : juce::DocumentWindow ("popup", juce::Colours::black, juce::DocumentWindow::allButtons, false)
    {
    }
};

/** Paints the component (with its children) onto an opaque background of the colour. */
inline juce::Image renderOn (juce::Component& component, juce::Colour background)
{
    juce::Image image (juce::Image::RGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, false);
    return image;
}

/** True when no pixel of the image differs from the colour. */
inline bool isAll (const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! isNear (image.getPixelAt (x, y), colour, 2))
                return false;

    return true;
}
} // namespace DecorationTestSupport
