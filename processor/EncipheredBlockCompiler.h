#pragma once

#include <juce_core/juce_core.h>

class Csound;

/** After a document has compiled: compiles its enciphered orchestra block and reads its enciphered
    score block, deciphered with the user's key. Without a key, or when a block does not decipher to
    text (a wrong key or a damaged block), the engine's console gets one message and nothing more
    is compiled.
*/
void compileEncipheredBlocksOf (Csound& engine, const juce::File& compiledFile);
