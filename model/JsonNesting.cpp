#include "JsonNesting.h"

namespace JsonNesting
{
bool isDeeperThan (std::string_view text, int limit) noexcept
{
    int depth = 0;
    bool inString = false, escaped = false;

    for (const auto c : text)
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
        {
            if (++depth > limit)
                return true;
        }
        // Stray closers are a syntax fault for the parser; they must not hide the nesting after them.
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }

    return false;
}
} // namespace JsonNesting
