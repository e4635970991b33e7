#pragma once

#include <juce_core/juce_core.h>

class Csound;

/** After a document has compiled: compiles its enciphered orchestra block and reads its enciphered
    score block, deciphered with the user's key. A block's text ends at its first zero byte. Without
    a key, or when a block does not decipher to text (a wrong key or a damaged block), the engine's
    console gets one message and nothing more is compiled.
*/
void compileEncipheredBlocksOf (Csound& engine, const juce::File& compiledFile);
