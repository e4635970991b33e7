#pragma once

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace ProgramProcess
{
/** A connection of our own to a test display: the whole screen read back as an image, and the
    mouse moved, pressed and released there as a person would (XTest).
*/
class ScreenReader
{
public:
    explicit ScreenReader (const juce::String& displayName)
        : display (XOpenDisplay (displayName.toRawUTF8()))
    {
    }

    ~ScreenReader()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }

    juce::Image capture() const
    {
        const auto root = DefaultRootWindow (display);
        XWindowAttributes attributes{};
        XGetWindowAttributes (display, root, &attributes);

        auto* xImage = XGetImage (display, root, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);

        if (xImage == nullptr)
            return {};

        juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);

        for (int y = 0; y < attributes.height; ++y)
        {
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto pixel = XGetPixel (xImage, x, y);
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff), (juce::uint8) (pixel & 0xff)));
            }
        }

        XDestroyImage (xImage);
        return image;
    }

    /** Moves the pointer to the screen position. */
    void moveMouse (juce::Point<int> position) const
    {
        XTestFakeMotionEvent (display, -1, position.x, position.y, CurrentTime);
        XFlush (display);
    }

    /** Presses or releases the left button where the pointer is. */
    void setLeftButton (bool down) const
    {
        XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
        XFlush (display);
    }

    /** Presses or releases the key of the X key symbol (XK_a and the like) on the focused window. */
    void setKey (KeySym key, bool down) const
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), down ? True : False, CurrentTime);
        XFlush (display);
    }

    /** Moves the pointer there and clicks the left button, pausing as a hand does. */
    void click (juce::Point<int> position) const
    {
        moveMouse (position);
        juce::Thread::sleep (120);
        setLeftButton (true);
        juce::Thread::sleep (120);
        setLeftButton (false);
        juce::Thread::sleep (120);
    }

    /** Presses and releases the key of the X key symbol on the focused window. */
    void typeKey (KeySym key) const
    {
        setKey (key, true);
        juce::Thread::sleep (40);
        setKey (key, false);
        juce::Thread::sleep (40);
    }

    /** Presses at from, moves to to in steps (pausing between them, as a hand does) and releases. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 10, int pauseMs = 30) const
    {
        moveMouse (from);
        juce::Thread::sleep (pauseMs * 4);
        setLeftButton (true);
        juce::Thread::sleep (pauseMs * 4);

        for (int i = 1; i <= steps; ++i)
        {
            moveMouse (from + (to - from) * i / steps);
            juce::Thread::sleep (pauseMs);
        }

        juce::Thread::sleep (pauseMs * 4);
        setLeftButton (false);
        juce::Thread::sleep (pauseMs * 4);
    }

private:
    Display* display = nullptr;
};

/** The smallest rectangle holding every pixel of the colour; empty when there is none. */
inline juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y) == colour)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
        }
    }

    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}
} // namespace ProgramProcess
