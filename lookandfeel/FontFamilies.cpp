#include "FontFamilies.h"

juce::String getInstalledFontFamily (const juce::String& requestedFamily)
{
    // DejaVu Sans descends from Bitstream Vera, drawn for screen reading like Verdana;
    // Liberation Sans shares Helvetica's (and Arial's) metrics.
    struct Substitute
    {
        const char* requested;
        const char* installed;
    };

    static constexpr Substitute substitutes[]{
        { "Verdana", "DejaVu Sans" },
        { "Helvetica", "Liberation Sans" },
        { "Arial", "Liberation Sans" },
    };

    for (const auto& substitute : substitutes)
        if (requestedFamily.trim().equalsIgnoreCase (substitute.requested))
            return substitute.installed;

    return requestedFamily;
}
