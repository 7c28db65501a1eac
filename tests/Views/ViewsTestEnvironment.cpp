// The views are tested as the program runs them: with the application-wide paste path and the
// scrolling to the keyboard and Shift+F10's context menus installed.
#include "Views/Shared/ContextMenuKeys.h"
#include "Views/Shared/KeyboardInView.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

namespace {

class ViewsPasteEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        TextPaste::installApplicationWide();
        KeyboardInView::installApplicationWide();
        ContextMenuKeys::installApplicationWide();
    }
};

[[maybe_unused]] ::testing::Environment* const viewsPasteEnvironment =
    ::testing::AddGlobalTestEnvironment(new ViewsPasteEnvironment);

} // namespace
