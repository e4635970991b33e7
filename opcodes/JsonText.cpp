/*
 * Wraps the JSON library so that failures come back as results instead of exceptions.
 */
#include "JsonText.h"

#include "model/JsonNesting.h"

namespace JsonText
{
bool parse (const std::string& text, nlohmann::json& result)
{
    // Measured on the raw text, before a tree is built; the result is left untouched here.
    if (JsonNesting::isDeeperThan (text, maxDepth))
        return false;

    try
    {
        result = nlohmann::json::parse (text, nullptr, false);
    }
    catch (...)
    {
        return false;
    }

    // With the library's exceptions turned off, a syntax error shows only as a discarded value.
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
