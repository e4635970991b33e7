/*
 * Runs whole loads through the real processor: building a LoadingTestProcessor reads the document,
 * expands its imports, fills the widget tree and compiles, and loadCsd() does the same again for a
 * reload. The tests then compare the widget tree, the engine's channels and the file that was
 * compiled. With imports that file is a private temporary copy, otherwise it is the document
 * itself. Reloads by timer and script error messages go through the JUCE message loop, so those
 * tests have to run it before they look.
 */
#include "LoaderFixtures.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginProcessor.h"

#include <sys/stat.h>

namespace
{
/** The framework processor with the file it compiled open to the tests. */
struct LoadingTestProcessor : public VelmoraPluginProcessor
{
    // The bus layout is fixed to one enabled stereo output; the documents here ask for two
    // channels to match.
    explicit LoadingTestProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }

    using CsoundPluginProcessor::csdFile;
    using CsoundPluginProcessor::workingDirectory;

    // Needs a loaded document, because getCsound() is null when nothing was loaded.
    double channel (const char* name) { return getCsound()->GetControlChannel (name); }
};

/** Keeps the process's working directory as it was around a test. */
struct WorkingDirectoryGuard
{
    // Declare the guard before the folder and the processor, so that it is destroyed last and its
    // directory is the one that remains.
    ~WorkingDirectoryGuard() { previous.setAsCurrentWorkingDirectory(); }
    const juce::File previous = juce::File::getCurrentWorkingDirectory();
};

// Instrument 10 sets "plantRan" behind a comparison with a bare <, so the channel shows that the
// code reached the engine unharmed and ran.
const char* const padPlant = R"(<plant>
<name>pad</name>
<velmoracode>
groupbox bounds(0, 0, 100, 100) {
rslider bounds(10, 10, 40, 40) channel("level") range(0, 1, 0.5)
}
</velmoracode>
<csoundcode>
instr 10
  if 1 < 2 then
    chnset 1, "plantRan"
  endif
endin
</csoundcode>
</plant>)";

// The default score starts instrument 10, which exists only once the pad plant is imported.
// Documents without it must pass a score for the empty instrument 1.
juce::String makeDocument (const juce::String& widgets, const juce::String& score = "i 10 0 3600")
{
    return "<CsoundSynthesizer>\n<Velmora>\n" + widgets + "\n</Velmora>\n<CsOptions>\n</CsOptions>\n<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n\ninstr 1\nendin\n</CsInstruments>\n<CsScore>\n" + score + "\n</CsScore>\n</CsoundSynthesizer>\n";
}

// Looks at the direct children of the tree and does not descend into them.
int countOfType (const juce::ValueTree& tree, const juce::String& type)
{
    int count = 0;

    for (const auto& child : tree)
        if (getWidgetStringProperty (child, VelmoraIds::type) == type)
            ++count;

    return count;
}

mode_t modeOf (const juce::File& file)
{
    // The struct keyword is needed because a function has the same name.
    struct stat info
    {
    };
    // A failed stat gives 0, which matches neither of the modes expected in the test below. The
    // mask drops the file type and keeps the permission bits.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The plant measures 100 by 100, so its first use doubles it and its second keeps its size. The
// label comes last to show how lines are counted after plants.
const char* const plantWidgets = "form caption(\"Plants\") size(300, 200) import(\"plants/pad.plant\")\npad bounds(0, 0, 200, 200) channel(\"one_\")\npad bounds(200, 0, 100, 100) channel(\"two_\")\nlabel bounds(0, 0, 10, 10) text(\"last\")";
} // namespace

TEST (DocumentLoading, PlantsAndImportsCompileFromAPrivateCopy)
{
    const WorkingDirectoryGuard guard;
    const TestFolder folder;
    folder.write ("plants/pad.plant", padPlant);
    const auto document = folder.write ("Synth.csd", makeDocument (plantWidgets));

    LoadingTestProcessor processor (document);

    ASSERT_TRUE (processor.csdCompiledWithoutError());
    // Holds right after construction, so the load does not stop at compiling but also starts the
    // score's note.
    EXPECT_EQ (processor.channel ("plantRan"), 1.0);
    // The user's document remains the loaded file although the engine compiled the copy; relative
    // names go by the document's folder too.
    EXPECT_EQ (processor.getLoadedCsdFile(), document);
    EXPECT_EQ (processor.workingDirectory, folder.folder);
    EXPECT_EQ (processor.getFormWidth(), 300);

    const auto copy = processor.csdFile;
    EXPECT_NE (copy, document);
    EXPECT_TRUE (copy.getFileName().startsWith ("temp_"));
    EXPECT_TRUE (copy.getFileName().endsWith (".Synth_temp.csd"));
    EXPECT_EQ (copy.getParentDirectory(), processor.getTemporaryCopy().getFolder());
    // Folder and copy are open to their owner alone, with no access for group or others.
    EXPECT_EQ (modeOf (copy.getParentDirectory()), (mode_t) 0700);
    EXPECT_EQ (modeOf (copy), (mode_t) 0600);
    // The comparison sign is back as a plain character, and the copy is written with Windows line
    // ends.
    EXPECT_TRUE (copy.loadFileAsString().contains ("if 1 < 2 then\r\n"));

    EXPECT_EQ (countOfType (processor.getWidgetTree(), "groupbox"), 2);
    const auto one = findWidgetTree (processor.getWidgetTree(), "one_level", true);
    const auto two = findWidgetTree (processor.getWidgetTree(), "two_level", true);
    // At double size 10, 10, 40, 40 becomes 20, 20, 80, 80, while the second use keeps the numbers
    // of the plant.
    EXPECT_EQ (getWidgetBounds (one), juce::Rectangle<int> (20, 20, 80, 80));
    EXPECT_EQ (getWidgetBounds (two), juce::Rectangle<int> (10, 10, 40, 40));
    // The third value of range() is the start value, and the load has already written it to the
    // prefixed channel.
    EXPECT_EQ (processor.channel ("one_level"), 0.5);

    // Widgets after the plants count their lines as the document has them.
    const auto label = processor.getWidgetTree().getChildWithProperty (VelmoraIds::type, VelmoraTypes::label);
    EXPECT_EQ (getWidgetNumberProperty (label, VelmoraIds::lineNumber), 5.0f);
    EXPECT_EQ (getWidgetStringProperty (label, VelmoraIds::csdfile), document.getFullPathName());
}

TEST (DocumentLoading, AReloadExpandsEveryPlantOnceAndRemovesTheOldCopy)
{
    const WorkingDirectoryGuard guard;
    const TestFolder folder;
    folder.write ("plants/pad.plant", padPlant);
    const auto document = folder.write ("Synth.csd", makeDocument (plantWidgets));

    LoadingTestProcessor processor (document);
    const auto firstCopy = processor.csdFile;
    const auto childrenBefore = processor.getWidgetTree().getNumChildren();

    processor.loadCsd (document, false);

    // Definitions and widgets left over from the first load would show up here as a second
    // definition and as more children.
    EXPECT_EQ (processor.getPlantDefinitions().size(), 1);
    EXPECT_EQ (processor.getWidgetTree().getNumChildren(), childrenBefore);
    EXPECT_EQ (countOfType (processor.getWidgetTree(), "groupbox"), 2);
    // The plant's widget code has three lines and each use shifts the count by four, so two uses
    // give 8; a reload that kept the old offset would give 16.
    EXPECT_EQ (processor.getPlantLineOffset(), 8);
    // The path was taken before the reload, so it names the first copy. The folder is left with
    // the new copy as its one file.
    EXPECT_FALSE (firstCopy.exists());
    EXPECT_TRUE (processor.csdFile.existsAsFile());
    EXPECT_EQ (processor.getTemporaryCopy().getFolder().getNumberOfChildFiles (juce::File::findFiles), 1);

    const auto privateFolder = processor.getTemporaryCopy().getFolder();
    {
        // A second processor on the same document gets a folder of its own, and its end must not
        // take the first one's folder along.
        LoadingTestProcessor other (document);
        EXPECT_NE (other.getTemporaryCopy().getFolder(), privateFolder);
    }
    EXPECT_TRUE (privateFolder.isDirectory());
}

TEST (DocumentLoading, AReloadWithoutATypefaceDropsTheOldTypefaceFile)
{
    const juce::File installed ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    // The test copies a real font file, so it is skipped where that font is missing.
    if (! installed.existsAsFile())
        GTEST_SKIP() << "no DejaVu fonts installed";

    const WorkingDirectoryGuard guard;
    const TestFolder folder;
    const auto font = folder.getFile ("face.ttf");
    ASSERT_TRUE (installed.copyFileTo (font));
    const auto document = folder.write ("Face.csd", makeDocument ("form size(100, 50) typeface(\"face.ttf\")", "i 1 0 3600"));

    LoadingTestProcessor processor (document);
    ASSERT_EQ (processor.getCustomTypefaceFile(), font);
    // Height tells the two fonts apart: below 900 it is the one from the file, above 900 the plain
    // one.
    EXPECT_LT (processor.getCustomFont().getHeight(), 900.0f);

    // The form loses its typeface: the plain font and no file, not the old file with the plain font.
    document.replaceWithText (makeDocument ("form size(100, 50)", "i 1 0 3600"));
    processor.loadCsd (document, false);
    // An empty juce::File stands for "no typeface file".
    EXPECT_EQ (processor.getCustomTypefaceFile(), juce::File());
    EXPECT_GT (processor.getCustomFont().getHeight(), 900.0f);
}

TEST (DocumentLoading, PrivateFolderGoesWithItsOwner)
{
    // These hold paths, not open files, so they can be asked after the owner is gone whether
    // anything is left on disk.
    juce::File folder, copy;

    {
        TemporaryDocumentCopy temporaryCopy;
        copy = temporaryCopy.write ("text", "Doc_temp.csd");
        folder = temporaryCopy.getFolder();
        ASSERT_TRUE (copy.existsAsFile());
        EXPECT_EQ (copy.loadFileAsString(), "text");
    }

    EXPECT_FALSE (copy.exists());
    EXPECT_FALSE (folder.exists());
}

TEST (DocumentLoading, DocumentWithoutImportsIsCompiledItself)
{
    const WorkingDirectoryGuard guard;
    const TestFolder folder;
    const auto document = folder.write ("Plain.csd", makeDocument ("form size(100, 50)\nrslider bounds(0, 0, 10, 10) channel(\"knob\")", "i 1 0 3600"));

    LoadingTestProcessor processor (document);

    EXPECT_TRUE (processor.csdCompiledWithoutError());
    EXPECT_EQ (processor.csdFile, document);
    // Without imports no copy is written, and the empty file says so.
    EXPECT_EQ (processor.getTemporaryCopy().getCurrentCopy(), juce::File());
}

TEST (DocumentLoading, WindowsLineEndsLoadAsPlainOnes)
{
    const WorkingDirectoryGuard guard;
    const TestFolder folder;
    const auto text = makeDocument ("form size(100, 50)\nrslider bounds(0, 0, 10, 10) channel(\"knob\") range(0, 1, 0.25)", "i 1 0 3600");

    for (const juce::String name : { "Unix", "Windows" })
    {
        // Both passes load the same text, so the results must agree. A carriage return left at a
        // line's end would be part of the last identifier or value on it.
        LoadingTestProcessor processor (folder.write (name + ".csd", name == "Unix" ? text : text.replace ("\n", "\r\n")));
        const auto knob = findWidgetTree (processor.getWidgetTree(), "knob", true);

        EXPECT_TRUE (processor.csdCompiledWithoutError()) << name;
        EXPECT_EQ (getWidgetStringProperty (knob, VelmoraIds::type), "rslider") << name;
        EXPECT_EQ (processor.channel ("knob"), (double) 0.25f) << name;
        EXPECT_EQ (processor.getEngineKsmps(), 32) << name;
    }
}

TEST (DocumentLoading, ChangedDocumentIsReloadedByTheTimerWhenTheFormAsks)
{
    const WorkingDirectoryGuard guard;

    struct Case
    {
        bool asks, imports;
    };

    for (const auto& c : { Case{ true, false }, Case{ false, false }, Case{ true, true } })
    {
        SCOPED_TRACE (juce::String ("asks ") + (c.asks ? "yes" : "no") + ", imports " + (c.imports ? "yes" : "no"));
        const TestFolder folder;

        // With imports a private copy is compiled, but the timer watches the user's document and
        // the reload resolves the import against the document's folder again.
        folder.write ("more/extra.txt", "label bounds(0, 0, 10, 10) channel(\"imported\")");
        // The request is found although it stands behind a semicolon on the form line.
        const auto form = juce::String ("form size(100, 50)") + (c.imports ? " import(\"more/extra.txt\")" : "") + (c.asks ? " ; autoUpdate()" : "");
        const auto importedWidgets = c.imports ? 1 : 0;
        const auto document = folder.write ("Auto.csd", makeDocument (form + "\nrslider bounds(0, 0, 10, 10) channel(\"a\")", "i 1 0 3600"));

        LoadingTestProcessor processor (document);
        // Two children are the form and the slider; the imported label makes a third.
        ASSERT_EQ (processor.getWidgetTree().getNumChildren(), 2 + importedWidgets);
        EXPECT_EQ (processor.getLoadedCsdFile(), document);
        EXPECT_EQ (processor.csdFile != document, c.imports);

        document.replaceWithText (makeDocument (form + "\nrslider bounds(0, 0, 10, 10) channel(\"a\")\nrslider bounds(0, 0, 10, 10) channel(\"b\")", "i 1 0 3600"));
        // Five seconds ahead, the time surely differs from the one stored at load, even if both
        // writes fall into the same tick of the file system.
        document.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));

        // JUCE timers call back from the message loop, so the reload cannot happen unless the loop
        // runs.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

        // The new slider raises the count from 2 to 3 when the form asks for updates; otherwise
        // the change goes unnoticed. The label counts on top in the case with an import.
        EXPECT_EQ (processor.getWidgetTree().getNumChildren(), (c.asks ? 3 : 2) + importedWidgets);
        EXPECT_EQ (getWidgetStringProperty (findWidgetTree (processor.getWidgetTree(), "b", true), VelmoraIds::type) == "rslider", c.asks);
        // The type of a widget's tree is its channel name, so this finds the label again after the
        // reload.
        EXPECT_EQ (findWidgetTree (processor.getWidgetTree(), "imported", true).getType().toString() == "imported", c.imports);
        EXPECT_EQ (processor.getLoadedCsdFile(), document);
        // The stored time moves on with a reload, so it equals the file's new time just in the
        // cases that asked for one.
        EXPECT_EQ (processor.getCsdModificationTime() == document.getLastModificationTime().toMilliseconds(), c.asks);
    }
}

TEST (DocumentLoading, EndlessPlantScriptIsStoppedAndTheLoadGoesOn)
{
    const WorkingDirectoryGuard guard;
    const TestFolder folder;
    // The script prints a groupbox first and then loops forever, so the test can see what becomes
    // of output made before the stop.
    folder.write ("loop.plant", "<plant>\n<name>loop</name>\n<velmoracodescript>\nVelmora.print(\"groupbox bounds(0, 0, 10, 10)\");\nwhile (true) {}\n</velmoracodescript>\n</plant>");
    const auto document = folder.write ("Loop.csd", makeDocument ("form size(100, 50) import(\"loop.plant\")\nloop bounds(0, 0, 20, 20)\nrslider bounds(0, 0, 10, 10) channel(\"after\")", "i 1 0 3600"));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    LoadingTestProcessor processor (document);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    // Shows that the script was given close to five seconds before it was stopped, and that the
    // load waits for it.
    EXPECT_GE (seconds, 4.9);
    EXPECT_TRUE (processor.csdCompiledWithoutError());
    // The widget printed before the stop is kept, and the slider after the plant is parsed as
    // usual.
    EXPECT_EQ (countOfType (processor.getWidgetTree(), "groupbox"), 1);
    EXPECT_TRUE (findWidgetTree (processor.getWidgetTree(), "after", true).isValid());

    // The error waits for the message loop: nothing was shown inside the load.
    const auto pending = processor.getScriptErrorReporter().getPendingMessages();
    ASSERT_EQ (pending.size(), 1);
    EXPECT_TRUE (pending[0].startsWith ("javaScript Error:"));
}

TEST (DocumentLoading, ScriptErrorsAreShownAfterTheLoad)
{
    ScriptErrorReporter reporter;
    juce::StringArray shown;

    // The callback holds a reference to the list, so the list must live until the messages are
    // delivered.
    reporter.report ({ "first", "second" }, [&shown] (const juce::String& message)
                     { shown.add (message); });
    // report() just queues the messages; none is shown before the message loop runs.
    EXPECT_TRUE (shown.isEmpty());

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // Messages arrive in the order they were reported, with the prefix joined on directly, and
    // leave the queue once shown.
    EXPECT_EQ (shown, juce::StringArray ({ "javaScript Error:first", "javaScript Error:second" }));
    EXPECT_TRUE (reporter.getPendingMessages().isEmpty());
}

TEST (DocumentLoading, MissingDocumentLoadsNothing)
{
    const TestFolder folder;

    // A path that does not exist and a folder are treated alike: no engine is created and the
    // widget tree stays empty.
    for (const auto& file : { folder.getFile ("absent.csd"), folder.folder })
    {
        LoadingTestProcessor processor (file);
        EXPECT_EQ (processor.getCsound(), nullptr);
        EXPECT_EQ (processor.getWidgetTree().getNumChildren(), 0);
    }
}

// The orchestra's global code runs while the engine compiles, before the channels are written:
// what it reads of the widgets is the document just parsed, on the first load and on a reload.
TEST (DocumentLoading, GlobalCodeReadsTheWidgetsOfTheLoadThatCompilesIt)
{
    const WorkingDirectoryGuard guard;
    const TestFolder folder;

    // The slider's left edge is the one thing that varies. Global code copies it to a channel,
    // which keeps the value that was seen during the compile.
    const auto documentWithGainAt = [] (int left)
    {
        return "<CsoundSynthesizer>\n<Velmora>\nrslider bounds(" + juce::String (left) + ", 5, 40, 40) channel(\"gain\") range(0, 1, 0.5)\n"
                                                                                         "</Velmora>\n<CsOptions>\n</CsOptions>\n<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                                                                         "giLeft velmoraGet \"gain\", \"left\"\nchnset giLeft, \"leftAtCompile\"\n"
                                                                                         "instr 1\nendin\n</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    };

    const auto document = folder.write ("Global.csd", documentWithGainAt (12));
    LoadingTestProcessor processor (document);
    ASSERT_TRUE (processor.csdCompiledWithoutError());
    EXPECT_EQ (processor.channel ("leftAtCompile"), 12.0);

    // Writes the same file anew; the reload would still read 12 if the engine compiled against the
    // widgets of the previous load.
    folder.write ("Global.csd", documentWithGainAt (34));
    processor.loadCsd (document, false);
    ASSERT_TRUE (processor.csdCompiledWithoutError());
    EXPECT_EQ (processor.channel ("leftAtCompile"), 34.0);
}
