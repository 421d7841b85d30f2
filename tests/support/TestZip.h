// Builds zip archives for the tests with minizip, entry names exactly as given (including names
// no safe archive holds, such as "../x").
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The archive's bytes; empty when it could not be built.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace testing_support
