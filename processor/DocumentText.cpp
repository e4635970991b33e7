#include "DocumentText.h"

#include <cmath>
#include <limits>

juce::StringArray readDocumentLines (const juce::File& file)
{
    return juce::StringArray::fromLines (file.loadFileAsString());
}

int truncateToInt (double value)
{
    if (std::isnan (value))
        return 0;

    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    return (int) value;
}
