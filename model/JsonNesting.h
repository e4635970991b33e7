#pragma once

#include <string_view>

/** A look at JSON text before it is parsed: the parser recurses once per level of nesting, so text
    nested deeper than a reader allows is refused before the parser can exhaust the stack.
*/
namespace JsonNesting
{
/** True when arrays and objects in the text nest deeper than limit. Brackets inside strings do not
    count; the rest of the syntax is left to the parser. Stops reading as soon as limit is passed.
*/
bool isDeeperThan (std::string_view text, int limit) noexcept;
} // namespace JsonNesting
