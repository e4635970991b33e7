/*
 * Drives list boxes by node changes and by simulated row clicks, and checks the selected rows, the
 * stored value and what reaches the channel. Rows count from 0 while a numeric value counts from
 * 1, so a click on row 2 writes 3. A list whose channel type is string stores and writes the row's
 * text or file path instead. The fixture tests read the writes from the maps of a fake host and
 * clear them before the step under test, as construction writes too. The end-to-end tests repeat
 * the clicks on an instrument with a running engine.
 */
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/ListingBound.h"
#include "widgets/controls/VelmoraListBox.h"

using namespace WidgetTestSupport;

namespace
{
/** List boxes on a fake host, beside a document in a folder that is also the working folder, as the
    processor keeps it.
*/
struct ListBoxFixture : public ::testing::Test
{
    // Relative names such as "lines.txt" or "samples" in the declarations are looked up from the
    // working folder, so it has to be the temporary one before a list is made.
    ListBoxFixture() { folder.folder.setAsCurrentWorkingDirectory(); }
    // This body runs before the members are destroyed, so the process has left the temporary
    // folder by the time that folder object goes.
    ~ListBoxFixture() override { previousDirectory.setAsCurrentWorkingDirectory(); }

    std::unique_ptr<VelmoraListBox> make (const juce::String& declaration)
    {
        auto list = std::make_unique<VelmoraListBox> (parseNode (declaration, document), &host);
        // Lets the list build its row components now; click looks for them and no message loop
        // runs in between.
        list->listBox.updateContent();
        return list;
    }

    /** Clicks a row as JUCE's list delivers it: press and release, then a second click when asked. */
    static void click (VelmoraListBox& list, int row, bool twice = false)
    {
        // The list's own row component at the row's place in the scrolled content.
        auto* content = list.listBox.getViewport()->getViewedComponent();
        // The y is 10 pixels into the row: with rows of 20 pixels, row 2 is looked up at 50,
        // halfway between 40 and 60.
        auto* rowComponent = content != nullptr ? content->getComponentAt (10, row * list.listBox.getRowHeight() + 10) : nullptr;
        // A failed assertion returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_NE (rowComponent, nullptr) << "row " << row << " is not shown";
        const juce::Point<float> middle (10.0f, 10.0f);
        rowComponent->mouseDown (mouseAt (*rowComponent, middle));
        rowComponent->mouseUp (mouseAt (*rowComponent, middle));

        if (twice)
        {
            // JUCE reports a double click after the second release, and both events of that second
            // click already carry the count 2.
            rowComponent->mouseDown (mouseAt (*rowComponent, middle, 2));
            rowComponent->mouseUp (mouseAt (*rowComponent, middle, 2));
            rowComponent->mouseDoubleClick (mouseAt (*rowComponent, middle, 2));
        }
    }

    // Read before the constructor's body changes the working folder, so it still names the folder
    // to go back to.
    juce::File previousDirectory{ juce::File::getCurrentWorkingDirectory() };
    FakeWidgetHost host;
    TemporaryFolder folder;
    // Written into the folder above, which therefore has to be declared first.
    juce::File document{ folder.write ("Lists.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};

const juce::String threeRows ("listbox bounds(0, 0, 120, 100) channel(\"pick\") text(\"one\", \"two\", \"three\")");
} // namespace

//==============================================================================
TEST_F (ListBoxFixture, TheNumberOfClicksDecidesWhatChoosesARow)
{
    // "single" tells whether one click writes the value, "twice" whether a double click does. A
    // count other than 1 or 2 leaves the list unable to choose.
    struct Case
    {
        const char* clicks;
        bool single, twice;
    } cases[]{ { "1", true, true }, { "2", false, true }, { "0", false, false }, { "3", false, false } };

    for (const auto& c : cases)
    {
        host.values.clear();
        auto list = make (threeRows + " numberOfClicks(" + c.clicks + ")");
        // Construction may write the list's value to the channel. Without this clear, that write
        // would be counted as one made by the click.
        host.values.clear();

        click (*list, 2);
        // The presence of the key is what counts here: a write of any value would create it.
        EXPECT_EQ (host.values.count ("pick") == 1, c.single) << c.clicks;
        EXPECT_TRUE (list->listBox.isRowSelected (2)) << "a click always highlights the row";

        host.values.clear();
        click (*list, 2, true);
        EXPECT_EQ (host.values.count ("pick") == 1, c.twice) << c.clicks;

        // Row 2 is the third row, hence the value 3.
        if (c.twice)
            EXPECT_EQ (host.values.at ("pick"), 3.0f) << c.clicks;
    }
}

TEST_F (ListBoxFixture, NumericValueSelectsItsRowWithoutWriting)
{
    auto list = make (threeRows + " value(1)");
    EXPECT_EQ (host.values.at ("pick"), 1.0f) << "the value of construction goes to the channel";
    // Value 1 names the first row, which is row 0.
    EXPECT_TRUE (list->listBox.isRowSelected (0));

    host.values.clear();
    // A numeric value set on the node moves the highlight to row 1 but isn't sent back to the
    // channel, unlike the value given at construction.
    list->widgetData.setProperty (VelmoraIds::value, 2, nullptr);
    EXPECT_TRUE (list->listBox.isRowSelected (1));
    EXPECT_TRUE (host.values.empty());
}

TEST_F (ListBoxFixture, RowsComeFromTheTextsOrTheLinesOfAFile)
{
    // An empty text makes no row when the rows come from the declaration.
    EXPECT_EQ (make ("listbox channel(\"a\") text(\"x\", \"\", \"y\")")->itemTexts, juce::StringArray ("x", "y"));

    // A blank line does make a row when they come from a file, so the later lines keep their row
    // numbers. The line break at the end adds no fourth row.
    folder.write ("lines.txt", "x\n\ny\n");
    EXPECT_EQ (make ("listbox channel(\"b\") file(\"lines.txt\")")->itemTexts, juce::StringArray ("x", "", "y"));
}

TEST_F (ListBoxFixture, AStringListOfFilesStoresThePathAndWritesIt)
{
    const auto samples = folder.folder.getChildFile ("samples");
    samples.createDirectory();
    samples.getChildFile ("kick.wav").create();
    samples.getChildFile ("Snare.wav").create();
    // Doesn't match the pattern "*.wav", so it must not turn up among the rows.
    samples.getChildFile ("notes.txt").create();

    auto list = make ("listbox bounds(0, 0, 120, 100) channel(\"sample\") channelType(\"string\") fileType(\"*.wav\") currentDir(\"samples\")");
    // Names are shown without their extension and sorted regardless of case: by character code the
    // capital S would put "Snare" before "kick".
    EXPECT_EQ (list->itemTexts, juce::StringArray ("kick", "Snare"));

    click (*list, 0);
    const auto kick = samples.getChildFile ("kick.wav").getFullPathName();
    // The row shows "kick" but the value holds the full path, so it still names the file when the
    // working folder changes.
    EXPECT_EQ (list->widgetData.getProperty (VelmoraIds::value).toString(), kick);
    // The folder was declared as the relative "samples" and is stored as an absolute path.
    EXPECT_EQ (list->widgetData.getProperty (VelmoraIds::currentDir).toString(), samples.getFullPathName());
    EXPECT_TRUE (list->listBox.isRowSelected (0));
    EXPECT_EQ (host.strings.at ("sample"), kick);
}

TEST_F (ListBoxFixture, AStringListOfTextsSelectsAndWritesTheText)
{
    auto list = make ("listbox bounds(0, 0, 120, 100) channel(\"word\") channelType(\"string\") text(\"red\", \"green\", \"blue\")");
    // Unlike a numeric value, a text set from outside is also written to the channel.
    list->widgetData.setProperty (VelmoraIds::value, "green", nullptr);
    EXPECT_TRUE (list->listBox.isRowSelected (1));
    EXPECT_EQ (host.strings.at ("word"), "green");

    // No row has this text, so the highlight goes away instead of staying on "green".
    list->widgetData.setProperty (VelmoraIds::value, "-1", nullptr);
    EXPECT_EQ (list->listBox.getNumSelectedRows(), 0);

    click (*list, 2);
    EXPECT_EQ (list->widgetData.getProperty (VelmoraIds::value).toString(), "blue");
    EXPECT_EQ (host.strings.at ("word"), "blue");
}

TEST_F (ListBoxFixture, ARefilledStringListShowsTheRowItsValueNamesWithoutWriting)
{
    const auto samples = folder.folder.getChildFile ("samples");
    samples.createDirectory();
    samples.getChildFile ("kick.wav").create();
    samples.getChildFile ("snare.wav").create();

    auto files = make ("listbox bounds(0, 0, 120, 100) channel(\"sample\") channelType(\"string\") fileType(\"*.wav\") currentDir(\"samples\")");
    click (*files, 1);
    ASSERT_TRUE (files->listBox.isRowSelected (1));

    // A file saved meanwhile sorts first: the chosen file moves a row down, and so does the selection.
    samples.getChildFile ("clap.wav").create();
    host.strings.clear();
    // The rows are now clap, kick and snare. The stored path, not the old row number, decides the
    // selection, so it goes from row 1 to row 2.
    files->populateItems (files->widgetData);
    EXPECT_TRUE (files->listBox.isRowSelected (2));
    // Row 1, which now shows another file, must have lost its highlight.
    EXPECT_EQ (files->listBox.getNumSelectedRows(), 1);
    EXPECT_TRUE (host.strings.empty());

    // New texts hold the chosen one elsewhere, or not at all.
    auto words = make ("listbox bounds(0, 0, 120, 100) channel(\"word\") channelType(\"string\") text(\"red\", \"green\")");
    words->widgetData.setProperty (VelmoraIds::value, "green", nullptr);
    // Setting "green" has just written to the channel; only writes made by the refills should
    // count from here on.
    host.strings.clear();
    // "green" moves from row 1 to row 2 and takes the selection along.
    words->widgetData.setProperty (VelmoraIds::text, juce::Array<juce::var>{ "blue", "red", "green" }, nullptr);
    EXPECT_TRUE (words->listBox.isRowSelected (2));
    // "green" is gone, so nothing is selected, and no other text is written in its place.
    words->widgetData.setProperty (VelmoraIds::text, juce::Array<juce::var>{ "blue", "red" }, nullptr);
    EXPECT_EQ (words->listBox.getNumSelectedRows(), 0);
    EXPECT_TRUE (host.strings.empty());
}

TEST_F (ListBoxFixture, AValueNamingNoRowIsKeptAtConstruction)
{
    // "purple" is none of the texts, yet it must be neither dropped nor replaced by a row's text,
    // and it still goes to the channel.
    auto list = make ("listbox channel(\"word\") channelType(\"string\") text(\"red\", \"green\") value(\"purple\")");
    EXPECT_EQ (list->widgetData.getProperty (VelmoraIds::value).toString(), "purple");
    EXPECT_EQ (host.strings.at ("word"), "purple");
}

TEST_F (ListBoxFixture, AHugeFolderIsListedUpToTheBoundAndItsLastRowSaysItWasCut)
{
    const auto samples = folder.folder.getChildFile ("huge");
    samples.createDirectory();
    const auto bound = ListingBound::maxEntries;

    // There are 500 files more than the list may hold. The numbers are padded to five digits so
    // that the order of the names is the order of the numbers; unpadded, "s10" would sort before
    // "s2".
    for (int i = 0; i < bound + 500; ++i)
        samples.getChildFile ("s" + juce::String (i).paddedLeft ('0', 5) + ".wav").create();

    // Started after the files exist, so that only the listing is timed.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto list = make ("listbox bounds(0, 0, 120, 100) channel(\"pick\") fileType(\"*.wav\") currentDir(\"huge\") value(1)");
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    EXPECT_EQ (list->itemTexts.size(), bound);
    EXPECT_EQ (list->filePaths.size(), bound);
    // The marker is a row without an entry: row numbers up to bound - 1 have a text and a path,
    // and row number bound has neither.
    EXPECT_EQ (list->getNumRows(), bound + 1);
    EXPECT_TRUE (list->isCutMarkerRow (bound));
    EXPECT_FALSE (list->isCutMarkerRow (bound - 1));
    EXPECT_LT (elapsed, 5000.0) << "making the list box took " << elapsed << " ms";

    // The marker's row chooses nothing and stays unselected; the last entry's row still works.
    list->listBox.scrollToEnsureRowIsOnscreen (bound);
    host.values.clear();
    click (*list, bound);
    EXPECT_TRUE (host.values.empty());
    EXPECT_FALSE (list->listBox.isRowSelected (bound));

    click (*list, bound - 1);
    // The last entry sits at row bound - 1 and so writes bound.
    EXPECT_EQ (host.values.at ("pick"), (float) bound);

    // By the rule that the row is the value less 1, this value would land on the marker's row.
    list->widgetData.setProperty (VelmoraIds::value, bound + 1, nullptr);
    EXPECT_FALSE (list->listBox.isRowSelected (bound)) << "no value names the marker";

    // A string list stores no path for it either.
    auto names = make ("listbox bounds(0, 0, 120, 100) channel(\"file\") channelType(\"string\") fileType(\"*.wav\") currentDir(\"huge\")");
    const auto valueBefore = names->widgetData.getProperty (VelmoraIds::value);
    // Called directly, so the refusal has to come from chooseRow itself and not from the handling
    // of the mouse.
    names->chooseRow (bound);
    EXPECT_EQ (names->widgetData.getProperty (VelmoraIds::value), valueBefore);
    // The same call on a real entry does store its path, which shows that the one before was
    // refused because of its row.
    names->chooseRow (0);
    EXPECT_EQ (names->widgetData.getProperty (VelmoraIds::value).toString(), samples.getChildFile ("s00000.wav").getFullPathName());
}

TEST_F (ListBoxFixture, APresetListShowsThePresetNamesAndRestoresTheChosenOne)
{
    // Lists.snaps beside Lists.csd: the list looks for a preset file with the document's own name.
    const auto presets = document.withFileExtension (".snaps");
    presets.replaceWithText ("{\"Soft\": {}, \"Bright\": {}}");

    auto list = make ("listbox bounds(0, 0, 120, 100) channel(\"bank\") fileType(\"*.snaps\")");
    EXPECT_TRUE ((bool) list->getProperties()["isPresetCombo"]);
    EXPECT_TRUE (list->listsPresets());
    // The rows are the names inside the file rather than the files of a folder, and they keep the
    // file's order: sorted, "Bright" would come first.
    EXPECT_EQ (list->itemTexts, juce::StringArray ("Soft", "Bright"));

    click (*list, 1);
    // The fake host notes the action, the preset's name and the file it comes from. The channel
    // gets the row's number as well.
    EXPECT_EQ (host.presetCalls, juce::StringArray ("restore Bright " + presets.getFullPathName()));
    EXPECT_EQ (host.values.at ("bank"), 2.0f);

    list->showCurrentPreset ("Bright");
    EXPECT_TRUE (list->listBox.isRowSelected (1));
}

TEST_F (ListBoxFixture, RowsAreFilledAndTheirTextsAlignedAsAsked)
{
    using namespace LookAndFeelRendering;

    // Gives the span of x that holds red text between the rows y0 and y1 of the image, with y1 and
    // the span's end left out.
    const auto textColumns = [] (const juce::Image& image, int y0, int y1)
    {
        juce::Range<int> columns;

        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isRedDominant (image.getPixelAt (x, y)))
                    columns = columns.isEmpty() ? juce::Range<int> (x, x + 1) : columns.getUnionWith (juce::Range<int> (x, x + 1));

        return columns;
    };

    // Value 1 selects the first row, so the image shows both fills.
    const juce::String look (" colour(0, 0, 255) highlightColour(0, 255, 0) fontColour(255, 0, 0) value(1)");
    auto left = make (threeRows + look + " align(\"left\")");
    auto centre = make (threeRows + look + " align(\"centre\")");
    // A word that is no known align puts the text at the right.
    auto right = make (threeRows + look + " align(\"anything\")");

    const auto leftImage = renderOnBlack (*left);
    const auto centreImage = renderOnBlack (*centre);
    const auto rightImage = renderOnBlack (*right);

    // The first row is selected: highlight fill; the second row the colour; each row 20 pixels.
    EXPECT_TRUE (isGreenDominant (leftImage.getPixelAt (115, 2)));
    EXPECT_TRUE (isBlueDominant (leftImage.getPixelAt (115, 22)));

    // Measured on the second row, y 20 to 40, whose text is "two" in all three lists.
    const auto l = textColumns (leftImage, 20, 40), c = textColumns (centreImage, 20, 40), r = textColumns (rightImage, 20, 40);
    // An empty span starts at 0 and would pass as text at the left.
    ASSERT_FALSE (l.isEmpty() || c.isEmpty() || r.isEmpty());
    EXPECT_LT (l.getStart(), 5);
    EXPECT_NEAR ((c.getStart() + c.getEnd()) / 2, 60, 3);
    EXPECT_GT (r.getEnd(), 115);
}

//==============================================================================
TEST (VelmoraListBoxEndToEnd, ClickingRowsWritesTheControlAndStringChannels)
{
    // The orchestra sends the row's value to the output as a signal, so a sample shows what the
    // engine read.
    OpenInstrument instrument (instrumentPlaying ("krow chnget \"row\"\naout upsamp krow\nouts aout, aout"),
                               "form size(300, 200)\n"
                               "listbox bounds(10, 10, 100, 80) channel(\"row\") text(\"a\", \"b\", \"c\")\n"
                               "listbox bounds(150, 10, 100, 80) channel(\"word\") channelType(\"string\") text(\"x\", \"y\")");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* numbers = instrument.find<VelmoraListBox> ("row");
    auto* words = instrument.find<VelmoraListBox> ("word");
    ASSERT_TRUE (numbers != nullptr && words != nullptr);

    ListBoxFixture::click (*numbers, 2);
    EXPECT_EQ (instrument.channel ("row"), 3.0);
    // Sample 511 is the last of the 512 played. Row 2 has the value 3, and that is its level.
    EXPECT_NEAR (instrument.play (512).getSample (0, 511), 3.0f, 1.0e-6f);

    ListBoxFixture::click (*words, 1);
    // The string list writes the row's text, not the number 2.
    EXPECT_EQ (instrument.stringChannel ("word"), "y");
}

TEST (VelmoraListBoxEndToEnd, APresetListRestoresTheChosenPresetIntoTheInstrument)
{
    // The slider starts at 0.1, so neither preset's gain can be mistaken for the starting value.
    const juce::String widgets = "form size(300, 200)\n"
                                 "rslider bounds(10, 10, 60, 60) channel(\"gain\") range(0, 1, 0.1)\n"
                                 "listbox bounds(100, 10, 100, 80) channel(\"bank\") fileType(\"*.snaps\")";
    OpenInstrument instrument (instrumentPlaying ("kgain chnget \"gain\"\naout upsamp kgain\nouts aout, aout"), widgets);
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    // The document's own preset file, written after start: the list reads it when the editor's
    // file lists are refreshed.
    instrument.document.withFileExtension (".snaps").replaceWithText ("{\"Quiet\": {\"gain\": 0.2}, \"Loud\": {\"gain\": 0.9}}");
    auto* list = instrument.find<VelmoraListBox> ("bank");
    ASSERT_NE (list, nullptr);
    // Must run before the click: until then the list doesn't hold the names just written.
    instrument.editor->refreshFileListWidgets();
    ASSERT_EQ (list->itemTexts, juce::StringArray ("Quiet", "Loud"));

    ListBoxFixture::click (*list, 1);
    // Lets pending messages run before the channels are read.
    dispatchMessages();
    EXPECT_NEAR (instrument.channel ("gain"), 0.9, 1.0e-6);
    // The list's own channel gets the row's number while the preset sets "gain".
    EXPECT_EQ (instrument.channel ("bank"), 2.0);
    EXPECT_NEAR (instrument.play (512).getSample (0, 511), 0.9f, 1.0e-6f);
}
