// Every tool answers --help (and -h) with its usage, before reading any other argument:
// check_tracks once took "--help" for an asset folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The -1 stays when the command could not be started, and also marks one that did not exit
// normally. Exit codes run from 0 to 255, so it cannot be mistaken for one.
struct Answer {
    int status = -1;
    std::string out;
};

Answer run(const std::string& command) {
    Answer answer;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return answer;
    char buffer[512];
    // Reads to the end of the output before pclose, so the tool is not cut off while still
    // writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        answer.out.append(buffer, n);
    const int status = pclose(pipe);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

TEST(ToolHelpTest, EveryToolAnswersHelpWithItsUsage) {
    std::vector<std::string> tools = {"check_tracks", "autopilot", "make_tracks"};
#ifdef SIDEWAYS_HAS_ASSETGEN
    tools.push_back("generate_assets");
#endif
    for (const std::string& tool : tools) {
        for (const char* flag : {"--help", "-h"}) {
            SCOPED_TRACE(tool + " " + flag);
            // The single quotes keep a directory with spaces in one shell word.
            const Answer a = run(std::string("'") + SIDEWAYS_TOOL_DIR + "/" + tool + "' " + flag);
            EXPECT_EQ(a.status, 0);
            // rfind from position 0 can match at the very start alone, so nothing may be printed
            // before the usage.
            EXPECT_EQ(a.out.rfind("usage: " + tool, 0), 0u) << a.out;
        }
    }
}

}  // namespace
