#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "fuzz/targets/FuzzTargets.h"

namespace fs = std::filesystem;

namespace fuzzing {
// How test listings name a target.
void PrintTo(const NamedTarget& target, std::ostream* out) {
    *out << target.name;
}
}  // namespace fuzzing

namespace {

// Every input the fuzzers kept, and every input that once found a fault, replayed on the
// ordinary build: a fault found once stays fixed.
class ReliabilityCorpusTest : public testing::TestWithParam<fuzzing::NamedTarget> {};

TEST_P(ReliabilityCorpusTest, EveryKeptInputHolds) {
    const fs::path folder = fs::path(SIDEWAYS_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(input), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no corpus in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, ReliabilityCorpusTest, testing::ValuesIn(fuzzing::allTargets()),
                         [](const testing::TestParamInfo<fuzzing::NamedTarget>& target) {
                             return std::string(target.param.name);
                         });

}  // namespace
