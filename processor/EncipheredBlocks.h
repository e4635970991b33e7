#pragma once

#include <juce_core/juce_core.h>

#include <string>

/*  A document may carry an enciphered orchestra block and an enciphered score block inside
    comments: Blowfish in 8-byte blocks (words little-endian), padding count in the last byte,
    written as juce::MemoryBlock's base-64 text ("byte count." then the characters).

    The key is a setting of the user, never part of the program: the environment variable
    VELMORA_BLOCK_KEY, or else the first line of the file "Velmora/block.key" in the user's
    configuration folder ($XDG_CONFIG_HOME, or ~/.config), which only its owner may read.
*/
namespace EncipheredBlocks
{
/** The name of the environment variable that may hold the key. */
inline constexpr const char* keyVariableName = "VELMORA_BLOCK_KEY";

/** The key file in the user's configuration folder. */
juce::File getKeyFile();

/** The key, or an empty text with the reason why there is none in problem. Never logs the key. */
std::string findKey (juce::String& problem);

/** True when the text has the orchestra block's opening marker, without which no block is read. */
bool hasEncipheredBlocks (const std::string& documentText);

/** The payload between a block's markers ("orc": orchestra, anything else: score); empty when the
    block or one of its markers is missing, or the orchestra's opening marker is missing.
*/
std::string getPayload (const std::string& documentText, const juce::String& kind);

/** The bytes a payload stands for, deciphered and with its padding dropped as the format says;
    false (no bytes) for an unreadable payload (no count, a count the characters cannot fill).
*/
bool decipherPayload (const std::string& payload, const std::string& key, std::string& bytes);

/** getDecryptedBlock for a document: the deciphered block of that kind, empty when there is none. */
std::string getDecryptedBlock (const juce::File& document, const juce::String& kind, const std::string& key);
} // namespace EncipheredBlocks
