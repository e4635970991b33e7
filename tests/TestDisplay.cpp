#include "TestDisplay.h"

#include <cstdlib>
#include <initializer_list>
#include <dlfcn.h>

namespace
{
/** Ignores an X error, as the program's own application does: a window closed while a request on
    it is under way gives BadWindow, which Xlib's default handler answers by ending the process. */
int ignoreXError (void*, void*)
{
    return 0;
}
} // namespace

bool prepareTestDisplay()
{
    static const bool ready = []
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return false;

        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler"));

        if (openDisplay == nullptr || internAtom == nullptr || setErrorHandler == nullptr)
            return false;

        // Tests are not a standalone application, so JUCE leaves Xlib's fatal handler in place.
        setErrorHandler (ignoreXError);

        auto* display = openDisplay (nullptr);

        if (display == nullptr)
            return false;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);

        return true;
    }();

    return ready;
}
