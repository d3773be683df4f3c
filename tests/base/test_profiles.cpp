// The keys of the scan profiles file, without a window; the profiles
// through the frame: test_profiles.cpp.
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

#include <utility>

TEST(ProfileFile, KeysBelongToTheEightChoiceItems) {
    const std::pair<int, const char*> cases[] = {{0, "profile1"}, {4, "profile5"}, {7, "profile8"},
                                                 {8, ""},         {-1, ""},        {100, ""}};
    for (const auto& [index, key] : cases) {
        EXPECT_EQ(profileKey(index), key) << index;
    }
}
