/*
 * Runs the csound program on a generated document, loads the raw samples it wrote, then renders
 * the same file through TestCsoundProcessor for the same number of frames and keeps the largest
 * difference found. The csound program must be available to start by name.
 */
#include "ProcessorTestHelpers.h"

// The same orchestra rendered by Csound's own command-line program and by the processor gives the
// same samples: the processor neither drops, repeats nor shifts control periods.
TEST (PeerRender, ProcessorMatchesTheCsoundCommandLine)
{
    TestFolder folder;
    const juce::String orchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n"
                                   "  kenv linseg 0, 0.05, 1, p3 - 0.1, 1, 0.05, 0\n"
                                   "  a1 vco2 0.3, p4\n"
                                   "  a2 poscil 0.2, p4 * 1.5\n"
                                   "  af moogladder a1 + a2, 900 + 600 * kenv, 0.3\n"
                                   "  outs af * kenv, (a1 - a2) * kenv * 0.5\n"
                                   "endin\n";
    const juce::String score = "i 1 0 0.5 220\ni 1 0.2 0.4 330\ni 1 0.45 0.3 110\ne 0.8\n";
    const auto csd = folder.write ("Peer.csd", makeCsd (orchestra, score, {}, "-d"));
    const auto rawFile = folder.folder.getChildFile ("peer.raw");

    juce::ChildProcess csound;
    // The output has no header, so its first byte belongs to the first sample. Stream flags of 0
    // leave the console output uncaptured; an unread pipe could otherwise fill up and stall the
    // child.
    ASSERT_TRUE (csound.start (juce::StringArray{ "csound", "-d", "-f", "-h", "--format=float", "-o",
                                                  rawFile.getFullPathName(), csd.getFullPathName() },
                               0));
    ASSERT_TRUE (csound.waitForProcessToFinish (60000));
    ASSERT_EQ (csound.getExitCode(), 0u);

    juce::MemoryBlock raw;
    ASSERT_TRUE (rawFile.loadFileAsData (raw));
    // A frame is two interleaved floats, 8 bytes. The score's 0.8 s at 44100 Hz come to about
    // 35280 frames, so the check below rejects a truncated file that would compare too little.
    const int frames = (int) (raw.getSize() / (2 * sizeof (float)));
    ASSERT_GE (frames, 30000);
    const auto* peer = static_cast<const float*> (raw.getData());

    TestCsoundProcessor processor (csd);
    ASSERT_TRUE (processor.compile());
    // A block of 441 samples is 13 control periods of 32 plus 25 samples, so blocks end inside a
    // period and the remainder has to carry over correctly.
    const auto output = renderInBlocks (processor, frames, 441);

    double largestDifference = 0.0;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            largestDifference = std::max (largestDifference, (double) std::abs (output.getSample (c, i) - peer[2 * i + c]));

    EXPECT_LT (largestDifference, 1.0e-6);
    EXPECT_GT (output.getMagnitude (0, 0, frames), 0.05f) << "the comparison must be of sound, not of silence";
}
