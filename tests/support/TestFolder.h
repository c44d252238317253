#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarvo::test {

// A folder of the running test's own: ctest runs tests side by side.
inline std::filesystem::path TestFolder(const std::string& sub = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string(info->test_suite_name()) + "." + info->name()) / sub;
}

} // namespace tarvo::test
