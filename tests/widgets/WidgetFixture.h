#pragma once

#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/displays/DecorationTestSupport.h"

#include <memory>

/** A test fixture that makes widgets of one type from declaration lines, beside a document in a
    scratch folder, on a host of the test's choosing.
*/
template <typename Widget, typename Host = FakeWidgetHost>
struct WidgetFixture : public ::testing::Test
{
    std::unique_ptr<Widget> make (const juce::String& declaration)
    {
        return std::make_unique<Widget> (folder.node (declaration), &host);
    }

    DecorationTestSupport::DocumentFolder folder;
    Host host;
};
