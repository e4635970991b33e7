/*
 * Checks a text box that displays a file named by its node, using real files in a scratch folder
 * and a fake host. The fixture makes that folder the working directory, so the bare names given to
 * "file" resolve there, and puts the old directory back afterwards. The tests cover a readable
 * file, paths that yield a message instead of contents, and bytes that are not valid UTF-8.
 */
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/displays/DecorationTestSupport.h"
#include "model/WidgetFiles.h"
#include "widgets/controls/VelmoraTextBox.h"

#include <sys/stat.h>

namespace
{
namespace Ids = VelmoraIds;

/** Text boxes beside a document, with the working folder at the document's folder as the
    processor keeps it.
*/
struct TextBoxFixture : public ::testing::Test
{
    // previousDirectory has its initialiser run before this body, so it already holds the old
    // directory when the switch happens.
    TextBoxFixture() { folder.scratch.folder.setAsCurrentWorkingDirectory(); }
    // This body runs before the members are destroyed, so the process has left the scratch folder
    // by the time folder goes.
    ~TextBoxFixture() override { previousDirectory.setAsCurrentWorkingDirectory(); }

    juce::String shownFor (const juce::String& fileText)
    {
        // fileText is pasted between quotes unescaped, so a name holding a quote would end the
        // string early.
        VelmoraTextBox box (folder.node ("textbox bounds(0, 0, 200, 100), file(\"" + fileText + "\")"), &host);
        return box.getText();
    }

    juce::File previousDirectory{ juce::File::getCurrentWorkingDirectory() };
    DecorationTestSupport::DocumentFolder folder;
    FakeWidgetHost host;
};
} // namespace

TEST_F (TextBoxFixture, ShowsTheFileBesideTheDocumentWithoutWrapping)
{
    folder.writeText ("readme.txt", "line one\nline two is a rather long line that would wrap in a narrow box\n");
    auto node = folder.node ("textbox bounds(0, 0, 200, 100), file(\"readme.txt\"), colour(0, 0, 0), fontColour(255, 255, 255)");
    VelmoraTextBox box (node, &host);

    EXPECT_EQ (box.getText(), "line one\nline two is a rather long line that would wrap in a narrow box\n");
    EXPECT_TRUE (box.isMultiLine());
    EXPECT_GT (box.getTextWidth(), box.getWidth()); // the long line runs on instead of wrapping
    EXPECT_FALSE (box.isReadOnly());

    // "file" is read once; "fontColour" recolours the text but the highlight stays as made.
    const auto highlight = box.findColour (juce::TextEditor::highlightColourId);
    // The second file really exists, so unchanged text below means the property change was
    // ignored, not that the file was missing.
    folder.writeText ("other.txt", "other");
    node.setProperty (Ids::file, "other.txt", nullptr);
    node.setProperty (Ids::fontColour, "FFFF0000", nullptr);
    EXPECT_EQ (box.getText().substring (0, 8), "line one");
    EXPECT_EQ (box.findColour (juce::TextEditor::textColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (box.findColour (juce::TextEditor::highlightColourId), highlight);
}

TEST_F (TextBoxFixture, SaysWhyAFileIsNotShown)
{
    folder.scratch.folder.getChildFile ("notes").createDirectory();
    const auto pipe = folder.scratch.folder.getChildFile ("pipe.txt");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    juce::MemoryBlock big;
    // Ten bytes over the limit is enough to be refused.
    big.setSize ((size_t) maximumWidgetTextFileBytes + 10, true);
    big.fillWith ('x');
    folder.write ("big.txt", big);

    const struct
    {
        const char* file;
        const char* shown;
    } cases[]{
        { "absent.txt", "Could not open file: absent.txt" },
        { "notes", "Could not open file: notes" },
        { "", "Could not open file: " },
        { "pipe.txt", "Could not read file: pipe.txt" }, // there, but never read: it would block
        { "big.txt", "File too large to show: big.txt" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (shownFor (c.file), c.shown) << c.file;
}

TEST_F (TextBoxFixture, BytesThatAreNotUtf8NeverBecomeBrokenText)
{
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 opens a two-byte sequence that the newline
    // cannot finish. The array has no terminator, so its length comes from sizeof.
    const char bytes[] = { 'a', '\xff', '\xfe', 'b', '\xc3', '\n' };
    juce::MemoryBlock data (bytes, sizeof (bytes));
    folder.write ("latin.txt", data);

    const auto shown = shownFor ("latin.txt");
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (shown.toRawUTF8(), (int) shown.getNumBytesAsUTF8()));
    EXPECT_TRUE (shown.startsWith ("a"));
    EXPECT_TRUE (shown.contains ("b"));
}
