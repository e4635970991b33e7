/*
 * Puts an image and a group box in turn into a PopupWindow and checks that the node's "visible"
 * property and the window stay in step both ways: property changes show or hide the window, and
 * the window's change message sets the property to 0.
 */
#include "DecorationTestSupport.h"

#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraGroupBox.h"
#include "widgets/displays/VelmoraImage.h"

TEST (PopupWindowFollower, ImagesAndGroupBoxesInAPopupWindowDriveItFromVisible)
{
    using namespace DecorationTestSupport;
    namespace Ids = VelmoraIds;

    const struct
    {
        const char* declaration;
        std::function<std::unique_ptr<juce::Component> (juce::ValueTree, WidgetHost*)> make;
    } kinds[]{
        { "image bounds(0, 0, 60, 40), popup(1)", [] (juce::ValueTree node, WidgetHost* host)
          { return std::make_unique<VelmoraImage> (node, host, false); } },
        { "groupbox bounds(0, 0, 80, 50), popup(1)", [] (juce::ValueTree node, WidgetHost* host)
          { return std::make_unique<VelmoraGroupBox> (node, host); } },
    };

    DocumentFolder folder;
    FakeWidgetHost host;

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.declaration);
        auto node = folder.node (kind.declaration);
        // ValueTree copies share their data, so the widget sees the changes made below through
        // this test's node.
        auto widget = kind.make (node, &host);
        auto window = std::make_unique<PopupWindow>();
        // The window does not own the widget, so the test decides which of the two is destroyed
        // first.
        window->setContentNonOwned (widget.get(), true);
        ASSERT_FALSE (window->isVisible());

        // Any change while "visible" is 1 shows the window.
        node.setProperty (Ids::colour, "ff00ff00", nullptr);
        EXPECT_TRUE (window->isVisible());

        node.setProperty (Ids::visible, 0, nullptr);
        EXPECT_FALSE (window->isVisible());
        EXPECT_FALSE (widget->isVisible());

        node.setProperty (Ids::visible, 1, nullptr);
        EXPECT_TRUE (window->isVisible());
        EXPECT_TRUE (widget->isVisible());

        // A change message of the window (its closing) hides it through the node.
        window->sendSynchronousChangeMessage();
        // The synchronous message calls its listeners before returning, so the property can be
        // read at once without running the message loop.
        EXPECT_EQ ((int) node[Ids::visible], 0);
        EXPECT_FALSE (window->isVisible());

        // The widget goes before the window: a late change message finds no listener left.
        window->setContentNonOwned (nullptr, false);
        widget.reset();
        window->sendSynchronousChangeMessage();
    }
}
