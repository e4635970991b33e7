#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Makes function tables from score statements in a Csound engine of its own, which no audio
    thread performs: the values an "f" statement gives, worked out by the engine's own table
    generators from the very text the playing engine gets, so a view shows what will play without
    the playing engine being stopped for it.

    The engine is made at the first statement and keeps the last table of each number it made, so
    that a table regenerated again and again (a dragged breakpoint) is filled in place. Message
    thread only.
*/
class TableGenerator
{
public:
    TableGenerator();
    ~TableGenerator();

    /** Runs the statement and gives the values of the table it made (tableNumber, the statement's
        own), as floats; empty when the statement made no table.
    */
    juce::Array<float, juce::CriticalSection> generate (const juce::String& statement, int tableNumber);

private:
    struct Engine;

    bool makeEngine();

    std::unique_ptr<Engine> engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableGenerator)
};
