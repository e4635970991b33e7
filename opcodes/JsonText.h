#pragma once

#include <nlohmann/json.hpp>

#include <string>

/** JSON text as the opcodes read and write it: parsing never throws and refuses nesting deeper
    than the writer could follow, writing is compact with keys in byte order and replaces invalid
    UTF-8 instead of failing.
*/
namespace JsonText
{
/** The deepest nesting of arrays and objects that is accepted. */
constexpr int maxDepth = 256;

/** Parses the text; false for invalid JSON or nesting deeper than maxDepth. */
bool parse (const std::string& text, nlohmann::json& result);

/** The value written compactly, or pretty-printed with the given indent when it is 0 or more. */
std::string write (const nlohmann::json& value, int indent = -1);
} // namespace JsonText
