#include "JsonText.h"

namespace JsonText
{
namespace
{
    /** The deepest bracket nesting outside strings (the parser checks the rest of the syntax). */
    int nestingDepth (const std::string& text) noexcept
    {
        int depth = 0, deepest = 0;
        bool inString = false, escaped = false;

        for (const char c : text)
        {
            if (inString)
            {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            }
            else if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
                deepest = std::max (deepest, ++depth);
            else if (c == ']' || c == '}')
                --depth;
        }

        return deepest;
    }
} // namespace

bool parse (const std::string& text, nlohmann::json& result)
{
    if (nestingDepth (text) > maxDepth)
        return false;

    try
    {
        result = nlohmann::json::parse (text, nullptr, false);
    }
    catch (...)
    {
        return false;
    }

    return ! result.is_discarded();
}

std::string write (const nlohmann::json& value, int indent)
{
    try
    {
        return value.dump (indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    catch (...)
    {
        return "null";
    }
}
} // namespace JsonText
