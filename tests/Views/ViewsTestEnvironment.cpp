// The views are tested as the program runs them: with the application-wide paste path installed.
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

namespace {

class ViewsPasteEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TextPaste::installApplicationWide(); }
};

[[maybe_unused]] ::testing::Environment* const viewsPasteEnvironment =
    ::testing::AddGlobalTestEnvironment(new ViewsPasteEnvironment);

} // namespace
