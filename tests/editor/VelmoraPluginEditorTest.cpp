/*
 * Opens plugin editors on documents loaded from a temporary folder and checks what they build from
 * the form and widget lines, and how they follow zooms, rebuilds and reloads. OpenEditor loads the
 * document first and then opens an editor whose factory makes test widgets for the listed types,
 * so a test can reach a widget's node; three tests open an editor with the program's own table
 * instead. An open editor takes in a reload on the message loop, so a test has to run that loop
 * before it looks at the new widgets. File opens are counted through inotify, which ties the code
 * to Linux.
 */
#include "EditorTestWidgets.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/controls/VelmoraLabel.h"
#include "widgets/controls/VelmoraListBox.h"
#include "widgets/controls/VelmoraTextEditor.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
// A type outside this list keeps the program's own creator, and OpenEditor::widget then returns
// null for it, so a test that looks up another type has to add it here.
const juce::StringArray testedTypes{ "rslider", "hslider", "groupbox", "image", "keyboard", "csoundoutput", "label" };

/** An open editor on a loaded document; its widgets are test widgets. */
struct OpenEditor
{
    explicit OpenEditor (const juce::String& widgetLines)
        : document (widgetLines)
    {
        open();
    }

    // When an editor is already open, the new one is built before the assignment deletes the old
    // one. A test that must not have both at once resets the pointer first.
    void open() { editor = std::make_unique<VelmoraPluginEditor> (document.processor, factoryWithTestWidgets (testedTypes)); }

    TestWidget* widget (const juce::String& name) const
    {
        return dynamic_cast<TestWidget*> (editor->findComponentByName (name));
    }

    LoadedDocument document;
    std::unique_ptr<VelmoraPluginEditor> editor;
};

void runMessageLoop()
{
    // Work that loadCsd leaves for the message thread, such as the rebuild of an open editor, gets
    // done within these 50 milliseconds.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

/** Counts the times anything opens a file from now on, as the kernel reports it. */
class FileOpenCounter
{
public:
    explicit FileOpenCounter (const juce::File& file)
        : events (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        if (events >= 0)
            inotify_add_watch (events, file.getFullPathName().toRawUTF8(), IN_OPEN);
    }

    ~FileOpenCounter()
    {
        if (events >= 0)
            close (events);
    }

    bool isWatching() const noexcept { return events >= 0; }

    /** The opens reported so far. */
    int count()
    {
        // The events are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event.
        alignas (inotify_event) char buffer[4096];

        for (;;)
        {
            // One read can return several events, and more may wait than fit in the buffer, so the
            // loop reads on until the queue is empty. The descriptor is non-blocking, so that last
            // read returns -1 instead of waiting.
            const auto length = read (events, buffer, sizeof (buffer));

            if (length <= 0)
                return opens;

            for (ssize_t offset = 0; offset < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                // Events vary in size: the fixed part is followed by len bytes of name. A watch on
                // a single file reports no name, so len is 0 and the step is the fixed part alone.
                offset += (ssize_t) sizeof (inotify_event) + (ssize_t) event->len;
            }
        }
    }

private:
    int events = -1;
    // Runs on over all calls and is not reset: a second call that finds nothing new returns the
    // same number as the first.
    int opens = 0;

    JUCE_DECLARE_NON_COPYABLE (FileOpenCounter)
};
} // namespace

TEST (VelmoraPluginEditor, TakesTheFormSizeAndGrowsTheFormForAWidgetPastItsEdge)
{
    OpenEditor open ("form caption(\"Layout\") size(600, 400) colour(10, 20, 30) scrollbars(1)\n"
                     "rslider bounds(500, 350, 200, 100) channel(\"gain\")");
    auto& editor = *open.editor;

    EXPECT_EQ (editor.getName(), "Layout");
    EXPECT_EQ (editor.getWidth(), 600);
    EXPECT_EQ (editor.getHeight(), 400);
    // The slider ends at 500 + 200 = 700 and 350 + 100 = 450, so the form and its container grow
    // to that size while the window keeps the declared 600 by 400.
    EXPECT_EQ (editor.form.getBounds(), juce::Rectangle<int> (0, 0, 700, 450));
    EXPECT_EQ (editor.viewportContainer->getBounds(), juce::Rectangle<int> (0, 0, 700, 450));
    EXPECT_EQ (editor.form.colour, juce::Colour (10, 20, 30));
    EXPECT_TRUE (editor.viewport->isHorizontalScrollBarShown());
    EXPECT_TRUE (editor.viewport->isVerticalScrollBarShown());

    ASSERT_NE (open.widget ("gain"), nullptr);
    EXPECT_EQ (open.widget ("gain")->getParentComponent(), &editor.form);
    EXPECT_EQ (open.widget ("gain")->getBounds(), juce::Rectangle<int> (500, 350, 200, 100));
}

TEST (VelmoraPluginEditor, ScrollBarsFollowTheDirectionThatOverflowsOnlyWhenTheFormAsks)
{
    struct Case
    {
        const char* scrollbars;
        const char* bounds;
        bool horizontal, vertical;
    };

    // In a window of 400 by 300 the first slider reaches x = 450 and the second y = 350, so each
    // overflows one way. The third overflows both ways, but scrollbars(0) keeps both bars away.
    for (const auto& c : { Case{ "1", "350, 10, 100, 20", true, false },
                           Case{ "1", "10, 250, 100, 100", false, true },
                           Case{ "0", "500, 350, 200, 100", false, false } })
    {
        OpenEditor open (juce::String ("form size(400, 300) scrollbars(") + c.scrollbars + ")\nrslider bounds(" + c.bounds + ") channel(\"a\")");
        SCOPED_TRACE (c.bounds);
        EXPECT_EQ (open.editor->viewport->isHorizontalScrollBarShown(), c.horizontal);
        EXPECT_EQ (open.editor->viewport->isVerticalScrollBarShown(), c.vertical);
    }
}

TEST (VelmoraPluginEditor, TheLastWidgetPastTheEdgeSetsTheFormWidth)
{
    OpenEditor open ("form size(400, 300)\n"
                     "rslider bounds(300, 10, 200, 50) channel(\"a\")\n"
                     "hslider bounds(250, 100, 200, 50) channel(\"b\")");

    // The first slider ends at 300 + 200 = 500 and the second at 250 + 200 = 450. Both pass the
    // edge at 400, and the later one decides, so the width is 450 and not the larger 500.
    EXPECT_EQ (open.editor->form.getWidth(), 450);
    EXPECT_EQ (open.editor->form.getHeight(), 300);
}

TEST (VelmoraPluginEditor, TypesTheFactoryDoesNotKnowCreateNothing)
{
    OpenEditor open ("form size(400, 300)\n"
                     "hslider2 bounds(10, 10, 50, 50) channel(\"a\")\n"
                     "vslider3 bounds(10, 10, 50, 50) channel(\"b\")\n"
                     "Rslider bounds(10, 10, 50, 50) channel(\"c\")\n"
                     "rslider bounds(10, 10, 50, 50) channel(\"d\")");

    // A type has to match a row of the table exactly, case included, so four lines leave one
    // widget.
    ASSERT_EQ (open.editor->components.size(), 1);
    EXPECT_EQ (open.editor->components[0]->getName(), "d");
    EXPECT_EQ (getProgramWidgetTable().findRow ("Rslider"), nullptr);
    EXPECT_EQ (getProgramWidgetTable().findRow ("form"), nullptr);
}

TEST (VelmoraPluginEditor, EveryTypeOfTheProgramsTableCreatesAWidgetExactlyWhenItsClassExists)
{
    const auto& rows = getProgramWidgetTable().getRows();
    juce::String lines ("form size(400, 300)\n");

    // The row number in the channel name leads from a widget back to its row in the check below.
    for (size_t i = 0; i < rows.size(); ++i)
        lines << rows[i].type << " bounds(0, 0, 20, 20) channel(\"c" << (int) i << "\")\n";

    LoadedDocument document (lines);
    VelmoraPluginEditor editor (document.processor, getProgramWidgetTable());

    // A row may have no creator, and its type then has to be passed over without a widget, so both
    // sides are compared as booleans.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (editor.findComponentByName ("c" + juce::String ((int) i)) != nullptr, (bool) rows[i].create)
            << rows[i].type;
}

TEST (VelmoraPluginEditor, AWidgetGoesIntoItsNamedParentOrElseOntoTheForm)
{
    OpenEditor open ("form size(400, 300)\n"
                     "groupbox bounds(10, 10, 200, 200) channel(\"box\")\n"
                     "rslider bounds(5, 5, 50, 50) channel(\"inside\") parent(\"box\")\n"
                     "rslider bounds(5, 5, 50, 50) channel(\"lost\") parent(\"nothing\")\n"
                     "rslider bounds(5, 5, 50, 50) channel(\"self\") parent(\"self\")");

    auto* box = open.widget ("box");
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (open.widget ("inside")->getParentComponent(), box);
    // A parent name that is not found, or that is the widget's own, falls back to the form instead
    // of leaving the widget without a parent.
    EXPECT_EQ (open.widget ("lost")->getParentComponent(), &open.editor->form);
    EXPECT_EQ (open.widget ("self")->getParentComponent(), &open.editor->form);
}

TEST (VelmoraPluginEditor, AtMostOneKeyboardAndOneConsole)
{
    OpenEditor open ("form size(400, 300)\n"
                     "keyboard bounds(0, 0, 100, 50) channel(\"k1\")\n"
                     "keyboard bounds(0, 60, 100, 50) channel(\"k2\")\n"
                     "csoundoutput bounds(0, 120, 100, 50) channel(\"c1\")\n"
                     "csoundoutput bounds(0, 180, 100, 50) channel(\"c2\")");

    EXPECT_NE (open.widget ("k1"), nullptr);
    EXPECT_EQ (open.widget ("k2"), nullptr);
    EXPECT_NE (open.widget ("c1"), nullptr);
    EXPECT_EQ (open.widget ("c2"), nullptr);
    EXPECT_EQ (open.editor->keyboardCount, 1);
    EXPECT_EQ (open.editor->consoleCount, 1);

    // A rebuild deletes every widget first, so it may make the one keyboard and console again.
    open.editor->rebuildWidgets();
    // Four widgets are declared but two are made. If the counts were not set back when the widgets
    // are deleted, the rebuild would make neither.
    EXPECT_EQ (open.editor->components.size(), 2);
    EXPECT_NE (open.widget ("k1"), nullptr);
    EXPECT_NE (open.widget ("c1"), nullptr);
}

TEST (VelmoraPluginEditor, APopupWidgetLivesInAHiddenWindowThatHidesItOnClose)
{
    OpenEditor open ("form size(400, 300) colour(200, 0, 0)\n"
                     "groupbox bounds(10, 10, 120, 80) channel(\"box\") text(\"Title\") popup(1)\n"
                     "image bounds(10, 10, 120, 80) channel(\"picture\") popup(0)\n"
                     "rslider bounds(10, 10, 50, 50) channel(\"knob\") popup(1)");
    auto& editor = *open.editor;

    // Three lines carry popup, but one window is made: the groupbox asks for it with 1, the image
    // declines with 0, and on the slider popup(1) has no effect.
    ASSERT_EQ (editor.popupWindows.size(), 1);
    auto* window = editor.popupWindows[0];
    auto* box = open.widget ("box");

    EXPECT_FALSE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (window->getName(), "box");
    EXPECT_EQ (window->getContentComponent(), box);
    EXPECT_EQ (window->colour, juce::Colour (200, 0, 0));
    // Window and widget share one node, so closing the window can set the visible property that
    // the widget reads.
    EXPECT_EQ (window->widgetData, box->widgetData);
    EXPECT_EQ (open.widget ("picture")->getParentComponent(), &editor.form);
    EXPECT_EQ (open.widget ("knob")->getParentComponent(), &editor.form);

    window->setVisible (true);
    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (getWidgetNumberProperty (box->widgetData, VelmoraIds::visible), 0.0f);
}

TEST (VelmoraPluginEditor, IsEditorOpenIsOneWhileOpenAndZeroBeforeTheMembersGo)
{
    LoadedDocument document ("form size(400, 300)");
    ASSERT_NE (document.processor.getCsound(), nullptr);
    EXPECT_EQ (document.channel ("IS_EDITOR_OPEN"), 0.0);

    struct FormWatcher : public juce::ComponentListener
    {
        explicit FormWatcher (LoadedDocument& d)
            : document (d)
        {
        }

        // The form's destructor calls this, so it records the state at the moment the editor's
        // members are being torn down.
        void componentBeingDeleted (juce::Component&) override
        {
            channelWhenFormWent = document.channel ("IS_EDITOR_OPEN");
            flagWhenFormWent = document.processor.isEditorOpen();
        }

        LoadedDocument& document;
        // Both results start at values the test does not expect, so it fails if the callback never
        // runs.
        double channelWhenFormWent = -1.0;
        bool flagWhenFormWent = true;
    } watcher (document);

    {
        VelmoraPluginEditor editor (document.processor, getProgramWidgetTable());
        EXPECT_EQ (document.channel ("IS_EDITOR_OPEN"), 1.0);
        EXPECT_TRUE (document.processor.isEditorOpen());
        // The watcher is declared outside this block because the form still calls it while the
        // editor is being destroyed.
        editor.form.addComponentListener (&watcher);
    }

    EXPECT_EQ (watcher.channelWhenFormWent, 0.0);
    EXPECT_FALSE (watcher.flagWhenFormWent);
    EXPECT_EQ (document.channel ("IS_EDITOR_OPEN"), 0.0);
}

TEST (VelmoraPluginEditor, ResizingWritesTheScreenChannels)
{
    OpenEditor open ("form size(420, 310)");

    EXPECT_EQ (open.document.channel ("SCREEN_WIDTH"), 420.0);
    EXPECT_EQ (open.document.channel ("SCREEN_HEIGHT"), 310.0);

    open.editor->setSize (500, 333);
    EXPECT_EQ (open.document.channel ("SCREEN_WIDTH"), 500.0);
    EXPECT_EQ (open.document.channel ("SCREEN_HEIGHT"), 333.0);
}

TEST (VelmoraPluginEditor, ZoomChoicesScaleTheEditorAndOtherIndicesMeanNoZoom)
{
    OpenEditor open ("form size(400, 300)");
    auto& editor = *open.editor;

    // Choices count from 1, so the factor of a choice is at its index minus one: choice 4 gives
    // 1.25.
    const float expected[]{ 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };

    for (int index = 1; index <= 7; ++index)
    {
        editor.setZoomFactor (index);
        EXPECT_EQ (open.document.processor.getResizeComboIndex(), index);
        EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (expected[index - 1])) << index;
    }

    // Covers both sides of the valid 1 to 7, the stored marker -1 itself, and the smallest int,
    // from which subtracting one would overflow.
    for (const int outside : { 0, 8, -1, -7, 1000, std::numeric_limits<int>::min() })
    {
        // Starts from 1.25 each time, as an editor already without zoom could not show that the
        // outside index took the zoom away.
        editor.setZoomFactor (4);
        editor.setZoomFactor (outside);
        EXPECT_EQ (open.document.processor.getResizeComboIndex(), -1) << outside;
        EXPECT_TRUE (editor.getTransform().isIdentity()) << outside;
        EXPECT_EQ (VelmoraPluginEditor::getZoomFactorForIndex (outside), 1.0f);
    }
}

TEST (VelmoraPluginEditor, ANewEditorStartsAtTheZoomChosenLastAndIgnoresAnIndexOutsideTheChoices)
{
    OpenEditor open ("form size(400, 300)");
    open.editor->setZoomFactor (4);
    open.open();
    EXPECT_EQ (open.editor->getTransform(), juce::AffineTransform::scale (1.25f));

    // As a settings file or a preset might leave it.
    for (const int restored : { 12, 0, -3 })
    {
        // The old editor is closed before the stored index changes, and the new one has to cope
        // with it as it opens.
        open.editor.reset();
        open.document.processor.setResizeComboIndex (restored);
        open.open();
        EXPECT_TRUE (open.editor->getTransform().isIdentity()) << restored;
        EXPECT_EQ (open.editor->getCurrentZoomFactor(), 1.0f);
    }
}

TEST (VelmoraPluginEditor, AfterAReloadTheOpenEditorRebuildsItsWidgetsFromTheNewNodes)
{
    OpenEditor open ("form size(400, 300)\nrslider bounds(10, 10, 50, 50) channel(\"gain\")");
    auto& processor = open.document.processor;
    // A ValueTree is a reference to a shared node, so this copy keeps the old node alive after the
    // reload. Trees compare by identity, so a new node differs from it even where the properties
    // are equal.
    auto oldNode = open.widget ("gain")->widgetData;

    open.document.file.replaceWithText (makeCsd ("instr 1\nendin", "f 0 3600",
                                                 "form size(500, 300)\n"
                                                 "rslider bounds(20, 20, 60, 60) channel(\"gain\")\n"
                                                 "hslider bounds(100, 20, 60, 20) channel(\"pan\")"));
    processor.loadCsd (open.document.file, false);
    runMessageLoop();

    ASSERT_EQ (open.editor->components.size(), 2);

    for (auto* component : open.editor->components)
    {
        auto* widget = dynamic_cast<TestWidget*> (component);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->widgetData.getParent(), processor.getWidgetTree()) << widget->getName();
        EXPECT_NE (widget->widgetData, oldNode);
    }

    EXPECT_EQ (open.widget ("gain")->getBounds(), juce::Rectangle<int> (20, 20, 60, 60));
    EXPECT_EQ (open.editor->getWidth(), 500);
}

TEST (VelmoraPluginEditor, MalformedFormSizesStayWithinWindowLimits)
{
    OpenEditor open ("form size(-40, 99999999)");

    // Each dimension is limited by itself: -40 is raised to 0, and 99999999 is cut to the maximum.
    EXPECT_EQ (open.editor->getWidth(), 0);
    EXPECT_EQ (open.editor->getHeight(), VelmoraPluginEditor::maximumWindowDimension);
    // 8192 by 8192 pixels at 4 bytes each are 268435456 bytes, which is exactly 256 MiB.
    EXPECT_LE (VelmoraPluginEditor::maximumWindowDimension, 8192) << "a window image beyond 256 MiB";
}

TEST (VelmoraPluginEditor, FindsWidgetsAndNodesByName)
{
    OpenEditor open ("form size(400, 300)\nrslider bounds(10, 10, 50, 50) channel(\"gain\")");
    auto& editor = *open.editor;

    EXPECT_EQ (editor.findComponentByName ("gain"), open.widget ("gain"));
    EXPECT_EQ (editor.findComponentByName ("Gain"), nullptr);
    EXPECT_EQ (editor.getValueTreeForComponent ("gain"), open.widget ("gain")->widgetData);
    EXPECT_EQ (getWidgetStringProperty (editor.getValueTreeForComponent ("form"), VelmoraIds::type), "form");
    // An unknown name gives an invalid tree, so callers can test the result with isValid.
    EXPECT_FALSE (editor.getValueTreeForComponent ("missing").isValid());
}

TEST (VelmoraPluginEditor, MoveBehindPlacesAWidgetBehindASiblingOnly)
{
    OpenEditor open ("form size(400, 300)\n"
                     "rslider bounds(0, 0, 50, 50) channel(\"a\")\n"
                     "rslider bounds(0, 0, 50, 50) channel(\"b\")\n"
                     "groupbox bounds(100, 0, 100, 100) channel(\"box\")\n"
                     "rslider bounds(0, 0, 50, 50) channel(\"inner\") parent(\"box\")");
    auto& form = open.editor->form;
    auto* a = open.widget ("a");
    auto* b = open.widget ("b");
    // Children with a higher index are drawn in front, so "b" starts in front of "a".
    ASSERT_LT (form.getIndexOfChildComponent (a), form.getIndexOfChildComponent (b));

    // The test widget listens to its node, so setting the property is enough to cause the move.
    // The widget lands directly behind its target, which is one index lower.
    setWidgetStringProperty (b->widgetData, VelmoraIds::moveBehind, "a");
    EXPECT_EQ (form.getIndexOfChildComponent (b) + 1, form.getIndexOfChildComponent (a));

    // Not a sibling: nothing moves.
    const auto order = form.getIndexOfChildComponent (open.widget ("box"));
    // "box" is the parent of "inner" and not its sibling, so neither the order nor the parent may
    // change.
    setWidgetStringProperty (open.widget ("inner")->widgetData, VelmoraIds::moveBehind, "box");
    EXPECT_EQ (form.getIndexOfChildComponent (open.widget ("box")), order);
    EXPECT_EQ (open.widget ("inner")->getParentComponent(), open.widget ("box"));

    open.editor->moveBehind ("a", "b");
    EXPECT_EQ (form.getIndexOfChildComponent (a) + 1, form.getIndexOfChildComponent (b));
}

TEST (VelmoraPluginEditor, TheFormsTypefaceIsReadOncePerEditorAndSharedByItsTextWidgets)
{
    const juce::File installed ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const juce::File installedBold ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

    if (! installed.existsAsFile() || ! installedBold.existsAsFile())
        GTEST_SKIP() << "no DejaVu fonts installed";

    TestFolder fonts;
    const auto plain = fonts.getFile ("plain.ttf");
    const auto bold = fonts.getFile ("bold.ttf");
    // The test watches copies in its own folder, so other programs that open the installed fonts
    // do not add to the counts.
    ASSERT_TRUE (installed.copyFileTo (plain) && installedBold.copyFileTo (bold));

    const auto widgetsWith = [] (const juce::File& font)
    {
        juce::String lines ("form size(400, 300) typeface(\"" + font.getFullPathName() + "\")\n");

        for (int i = 0; i < 6; ++i)
            lines << "label bounds(0, " << i * 20 << ", 80, 20) channel(\"label" << i << "\") text(\"Label\")\n"
                  << "listbox bounds(100, " << i * 20 << ", 80, 20) channel(\"list" << i << "\")\n"
                  << "texteditor bounds(200, " << i * 20 << ", 80, 20) channel(\"edit" << i << "\")\n";

        return lines;
    };

    LoadedDocument document (widgetsWith (plain));
    // Made after the document is loaded, so what the load itself opens stays out of the count.
    FileOpenCounter plainOpens (plain);
    ASSERT_TRUE (plainOpens.isWatching());

    const auto expectShared = [] (VelmoraPluginEditor& editor, const juce::String& style)
    {
        const auto typeface = editor.getCustomTypeface();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "DejaVu Sans");
        EXPECT_EQ (typeface->getStyle(), style);

        for (int i = 0; i < 6; ++i)
        {
            const auto* label = dynamic_cast<VelmoraLabel*> (editor.findComponentByName ("label" + juce::String (i)));
            auto* list = dynamic_cast<VelmoraListBox*> (editor.findComponentByName ("list" + juce::String (i)));
            auto* field = dynamic_cast<VelmoraTextEditor*> (editor.findComponentByName ("edit" + juce::String (i)));
            ASSERT_TRUE (label != nullptr && list != nullptr && field != nullptr);
            // Pointers are compared, not font names: a second typeface object made from the same
            // file would fail here.
            EXPECT_EQ (label->getFont().getTypefacePtr(), typeface);
            EXPECT_EQ (list->font.getTypefacePtr(), typeface);
            EXPECT_EQ (field->getTextField().getFont().getTypefacePtr(), typeface);
        }
    };

    {
        VelmoraPluginEditor editor (document.processor, getProgramWidgetTable());
        EXPECT_EQ (plainOpens.count(), 1) << "one read for eighteen widgets";
        expectShared (editor, "Book");

        editor.rebuildWidgets();
        EXPECT_EQ (plainOpens.count(), 1) << "the same file is not read again for a rebuild";
    }

    // A new editor reads it once again.
    auto editor = std::make_unique<VelmoraPluginEditor> (document.processor, getProgramWidgetTable());
    EXPECT_EQ (plainOpens.count(), 2);

    // A reload that names another typeface: the load reads it, then the rebuilt widgets share one read.
    document.file.replaceWithText (makeCsd ("instr 1\nendin", "f 0 3600", widgetsWith (bold)));
    document.processor.loadCsd (document.file, false);
    // Placed between the load and the message loop on purpose: the load's own read happens before
    // the watch exists, and the rebuild to be counted happens inside the loop.
    FileOpenCounter boldOpens (bold);
    runMessageLoop();

    EXPECT_EQ (boldOpens.count(), 1);
    expectShared (*editor, "Bold");
    EXPECT_EQ (plainOpens.count(), 2);
}
