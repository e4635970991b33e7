/*
 * Reads files as lines and replaces text in a single pass over UTF-8 bytes, copying the stretches
 * between matches into one result.
 */
#include "DocumentText.h"

#include "model/BoundedFile.h"
#include "model/IdentifierArguments.h"

#include <cmath>
#include <limits>
#include <string>

juce::StringArray readDocumentLines (const juce::File& file)
{
    return juce::StringArray::fromLines (BoundedFile::readText (file));
}

juce::String replaceAll (const juce::String& text, const juce::String& toFind, const juce::String& replacement)
{
    const std::string key (toFind.toRawUTF8());

    // An empty key would match at the same position forever, so the loop below would not end.
    if (key.empty())
        return text;

    const std::string source (text.toRawUTF8()), insert (replacement.toRawUTF8());
    auto at = source.find (key);

    if (at == std::string::npos)
        return text;

    std::string result;
    result.reserve (source.size());
    std::string::size_type from = 0;

    for (; at != std::string::npos; at = source.find (key, from))
    {
        // Replacing & in "a&b" appends "a" and the replacement, then sets from to 2, leaving "b"
        // for the final append.
        result.append (source, from, at - from).append (insert);
        from = at + key.size();
    }

    result.append (source, from, std::string::npos);
    return juce::String::fromUTF8 (result.data(), (int) result.size());
}
