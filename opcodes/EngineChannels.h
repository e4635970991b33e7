#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct CSOUND_ CSOUND;

/*  String-channel access under the channel's own lock, for the opcodes (kept apart from the
    opcode framework's headers, which hide the engine's lock functions).
*/
namespace EngineChannels
{
/** Copies the string channel's text into the buffer (cut to capacity - 1 bytes, always
    terminated) under the channel's lock. Returns the text's full length, or -1 when the name is
    a control channel. A missing channel is created empty.
*/
long copyStringChannel (CSOUND* csound, const char* name, char* buffer, std::size_t capacity);

/** 1 when the string channel holds exactly the text, 0 when it differs, -1 when the name is a
    control channel.
*/
int compareStringChannel (CSOUND* csound, const char* name, const char* text, std::size_t length);

/** One channel of the engine, by name and kind. */
struct ChannelEntry
{
    std::string name;
    bool isString = false;
};

/** Every channel of the engine, in the engine's order. */
std::vector<ChannelEntry> listChannels (CSOUND* csound);

/** Sets the string channel's text through the engine's service (which takes the lock). */
void setStringChannel (CSOUND* csound, const char* name, const char* text);
} // namespace EngineChannels
