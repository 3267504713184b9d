// Where the game finds its assets (command line, environment, build tree, installed
// layout), what it says when that folder does not serve, and the executable's own start:
// --version, a bad assets folder and no display, each in one line.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "app/AssetFolder.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"

namespace fs = std::filesystem;

namespace {

// Pins down how the game settles on its assets folder, partly by calling AssetFolder, DisplayCheck
// and CommandLine directly and partly by running the built executable as a child process. Rows of
// ChoiceCase feed one parameterised test, each giving the inputs to AssetFolder::choose and the
// path and source it must return. The problem tests build throwaway folders and look for phrases
// in the message that comes back. The executable tests go through runProgram, which captures the
// child's text and exit status, and they rely on paths the build supplies as macros.
struct ChoiceCase {
    const char* what;
    const char* commandLine;  // null: not given
    const char* environment;  // null: not set
    const char* executable;
    const char* expected;
    AssetFolder::Source source;
};

class AssetFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

// A null in the row leaves the optional empty, while an empty string is passed on as a path that
// is set but empty, so the two reach choose() as different inputs. None of the row's folders is
// created here; only the choice is compared.
TEST_P(AssetFolderChoice, TakesTheFirstThatApplies) {
    const ChoiceCase& c = GetParam();
    AssetFolder::Inputs in;
    if (c.commandLine) in.commandLine = fs::path(c.commandLine);
    if (c.environment) in.environment = fs::path(c.environment);
    in.executable = c.executable;
    in.buildTree = "/src/game/build/dev";
    in.sourceAssets = "/src/game/assets";
    const AssetFolder chosen = AssetFolder::choose(in);
    // The row's own text goes into the failure message because the generated test names hold just
    // an index, such as case4 for the dev2 row.
    EXPECT_EQ(chosen.path, fs::path(c.expected)) << c.what;
    EXPECT_EQ(chosen.source, c.source) << c.what;
}

using S = AssetFolder::Source;
// The installed rows expect share/sideways next to the folder that holds the binary:
// /opt/sw/bin/sideways gives /opt/sw/share/sideways. The dev2 row rules out a plain string-prefix
// test: /src/game/build/dev2 starts with /src/game/build/dev but is its sibling, so it counts as
// installed and gives /src/game/build/share/sideways.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetFolderChoice,
    ::testing::Values(
        ChoiceCase{"installed under /usr", nullptr, nullptr, "/usr/bin/sideways",
                   "/usr/share/sideways", S::Installed},
        ChoiceCase{"installed anywhere", nullptr, nullptr, "/opt/sw/bin/sideways",
                   "/opt/sw/share/sideways", S::Installed},
        ChoiceCase{"the build tree", nullptr, nullptr, "/src/game/build/dev/sideways",
                   "/src/game/assets", S::BuildTree},
        ChoiceCase{"a tool in the build tree", nullptr, nullptr,
                   "/src/game/build/dev/tools/autopilot", "/src/game/assets", S::BuildTree},
        ChoiceCase{"a folder named like the build tree", nullptr, nullptr,
                   "/src/game/build/dev2/sideways", "/src/game/build/share/sideways", S::Installed},
        ChoiceCase{"binary unknown", nullptr, nullptr, "", "/src/game/assets", S::BuildTree},
        ChoiceCase{"environment wins over installed", nullptr, "/data/art", "/usr/bin/sideways",
                   "/data/art", S::Environment},
        ChoiceCase{"empty environment is unset", nullptr, "", "/usr/bin/sideways",
                   "/usr/share/sideways", S::Installed},
        ChoiceCase{"command line wins over all", "/mine", "/data/art", "/usr/bin/sideways", "/mine",
                   S::CommandLine}),
    [](const ::testing::TestParamInfo<ChoiceCase>& p) { return "case" + std::to_string(p.index); });

// A folder that looks like the game's assets: the two files every start reads.
void fakeAssets(const testfiles::TempFolder& folder, const std::string& under) {
    // An empty JSON object is enough, since the "good" case below expects no problem from files
    // that hold no real sprite or track.
    folder.write(under + "/sprites/car_0.json", "{}");
    folder.write(under + "/tracks/level1.json", "{}");
}

TEST(AssetFolderProblem, NamesTheFolderWhatIsWrongAndWhereToPoint) {
    testfiles::TempFolder root;
    fakeAssets(root, "good");
    root.write("plain-file", "x");
    // This folder exists and is not empty, so only the look for sprites/car_0.json can turn it
    // down.
    root.write("wrong/notes.txt", "x");
    struct Case {
        std::string folder;
        AssetFolder::Source source;
        std::string says;  // empty: no problem
    } cases[] = {
        {"good", S::Installed, ""},
        {"missing", S::Installed, "there is no such folder"},
        {"plain-file", S::CommandLine, "it is not a folder"},
        {"wrong", S::Environment, "it holds no game assets (no sprites/car_0.json)"},
    };
    for (const Case& c : cases) {
        const AssetFolder folder{root.path() / c.folder, c.source};
        const std::string problem = folder.problem();
        // A folder that serves must give an exactly empty string, because callers tell success
        // from failure by that; the phrase checks below apply to bad folders alone.
        if (c.says.empty()) {
            EXPECT_EQ(problem, "") << c.folder;
            continue;
        }
        EXPECT_NE(problem.find((root.path() / c.folder).string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_NE(problem.find("--assets DIR or SIDEWAYS_ASSETS=DIR"), std::string::npos)
            << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
    // The advice to reinstall is tested apart from the table because it is expected here for an
    // Installed source.
    const AssetFolder installed{root.path() / "missing", S::Installed};
    EXPECT_NE(installed.problem().find("install the game again"), std::string::npos);
}

// The look happens in a forked child because giving up root cannot be undone, and the test process
// still needs its rights afterwards. The child reports through its exit code, and leaves with
// _exit so that it runs no destructors, such as that of root, on folders the parent is still
// using.
TEST(AssetFolderProblem, AFolderThatCannotBeReadIsSaidSo) {
    testfiles::TempFolder root;
    fakeAssets(root, "locked");
    fakeAssets(root, "lockedFiles");
    fs::permissions(root.path() / "locked", fs::perms::none);
    fs::permissions(root.path() / "lockedFiles/tracks/level1.json", fs::perms::none);
    // Root reads everything whatever its rights: the look is taken as nobody.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group must go first: once setuid has dropped root, setgid would be refused. A run
        // that is not root skips both calls and looks as itself.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const std::string folder = AssetFolder{root.path() / "locked", S::Installed}.problem();
        const std::string files = AssetFolder{root.path() / "lockedFiles", S::Installed}.problem();
        // The folder is judged before the files, so if both messages are wrong the code is 1 and
        // the second failure shows only once the first is cured.
        _exit(folder.find("it cannot be read") == std::string::npos ? 1
              : files.find("its files cannot be read (tracks/level1.json)") == std::string::npos
                  ? 2
                  : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Rights come back before the ASSERT below can leave the test, so the folder can be emptied
    // again. The locked file needs no such step, as deleting a file depends on the rights of its
    // folder.
    fs::permissions(root.path() / "locked", fs::perms::owner_all);
    // WEXITSTATUS means something only for a child that exited by itself, not for one ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the folder, 2: its files were not said to be unreadable, 3: no user nobody";
}

TEST(AssetFolderProblem, TheBuildsOwnAssetsServe) {
    const AssetFolder own{SIDEWAYS_ASSET_DIR, S::BuildTree};
    EXPECT_EQ(own.problem(), "");
    // This test binary lives in the build tree, so the game's default is the source tree's.
    const AssetFolder chosen =
        AssetFolder::choose({std::nullopt, std::nullopt, AssetFolder::executablePath(),
                             SIDEWAYS_BUILD_TREE_FOR_TESTS, SIDEWAYS_ASSET_DIR});
    EXPECT_EQ(chosen.source, S::BuildTree);
    EXPECT_EQ(chosen.path, fs::path(SIDEWAYS_ASSET_DIR));
}

// The empty string in the first call must count as unset, just like null. Each of the last three
// calls sets a single argument, which is enough to silence the message.
TEST(DisplayCheck, NoDisplayIsOneLineThatSaysHowToRunHeadless) {
    const std::string said = DisplayCheck::missingDisplay(nullptr, "", nullptr);
    EXPECT_NE(said.find("needs a display"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    EXPECT_EQ(DisplayCheck::missingDisplay(":0", nullptr, nullptr), "");
    EXPECT_EQ(DisplayCheck::missingDisplay(nullptr, "wayland-0", nullptr), "");
    EXPECT_EQ(DisplayCheck::missingDisplay(nullptr, nullptr, "offscreen"), "");
}

TEST(CommandLineVersion, IsAnOption) {
    std::string error;
    const auto cl = CommandLine::parse({"--version"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->version);
    EXPECT_NE(CommandLine::usage().find("--version"), std::string::npos);
}

// The status is the child's exit code, 127 if the program could not be started, and -1 if the pipe
// failed or a signal ended the child.
struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs `program` with `args` and this environment less `unset`, plus `set` ("NAME=VALUE").
ProgramRun runProgram(const fs::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& unset = {},
                      const std::vector<std::string>& set = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        for (const auto& name : unset) unsetenv(name.c_str());
        // putenv keeps the pointer instead of copying, so the strings must live until execv; they
        // do, as the child never leaves this function. Setting after unsetting means a name in
        // both lists ends up set.
        for (const auto& pair : set) putenv(const_cast<char*>(pair.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit keeps the child from flushing the parent's buffered
        // output a second time.
        _exit(127);
    }
    // While the parent holds the write end open, read would never report the end of the output and
    // the loop below would hang.
    close(pipeFds[1]);
    ProgramRun run;
    char buffer[4096];
    ssize_t n;
    // The pipe is drained before waitpid, since a child that fills it blocks until someone reads
    // and would never exit.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ExecutableStart, VersionNamesTheProjectVersion) {
    const ProgramRun run = runProgram(SIDEWAYS_BINARY, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, BuildInfo::versionLine() + "\n");
    // With position 0, rfind can match only at the very start, so this is a "begins with" test.
    EXPECT_EQ(run.output.rfind("sideways " SIDEWAYS_PROJECT_VERSION, 0), 0u) << run.output;
}

// The binary copied out of the build tree finds its assets as an installed one does, and
// says where it looked when they are not there.
TEST(ExecutableStart, AnInstalledCopyLooksBesideItselfAndSaysWhereItLooked) {
    testfiles::TempFolder root;
    const fs::path bin = root.path() / "usr/bin/sideways";
    fs::create_directories(bin.parent_path());
    fs::copy_file(SIDEWAYS_BINARY, bin);
    const std::vector<std::string> headless{"--headless", "--data",
                                            (root.path() / "data").string()};

    // A SIDEWAYS_ASSETS inherited from the developer's shell would win over the installed place,
    // so it is removed for this run.
    const ProgramRun missing = runProgram(bin, headless, {"SIDEWAYS_ASSETS"});
    EXPECT_EQ(missing.status, 1);
    const std::string looked = (root.path() / "usr/share/sideways").string();
    EXPECT_NE(missing.output.find("sideways: the game's assets are not usable in " + looked),
              std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find("--assets DIR"), std::string::npos) << missing.output;
    // The first newline being the last character proves there is exactly one line, properly ended.
    EXPECT_EQ(missing.output.find('\n'), missing.output.size() - 1)
        << "one line: " << missing.output;

    // SIDEWAYS_ASSETS still wins, and --assets wins over it.
    const ProgramRun fromEnvironment =
        runProgram(bin, headless, {}, {"SIDEWAYS_ASSETS=" SIDEWAYS_ASSET_DIR});
    EXPECT_EQ(fromEnvironment.status, 0) << fromEnvironment.output;
    std::vector<std::string> withBadFolder = headless;
    // The good folder stays in the environment, so the failure shows that a bad --assets is not
    // quietly replaced by it.
    withBadFolder.insert(withBadFolder.end(), {"--assets", (root.path() / "nowhere").string()});
    const ProgramRun badFolder =
        runProgram(bin, withBadFolder, {}, {"SIDEWAYS_ASSETS=" SIDEWAYS_ASSET_DIR});
    EXPECT_EQ(badFolder.status, 1);
    EXPECT_NE(badFolder.output.find("(given by --assets): there is no such folder"),
              std::string::npos)
        << badFolder.output;

    // Installed beside it, the assets are found with nothing given.
    fs::create_directories(root.path() / "usr/share");
    // The link has to come after the first run, which needs this same place to be missing.
    fs::create_directory_symlink(SIDEWAYS_ASSET_DIR, root.path() / "usr/share/sideways");
    const ProgramRun installed = runProgram(bin, headless, {"SIDEWAYS_ASSETS"});
    EXPECT_EQ(installed.status, 0) << installed.output;
}

TEST(ExecutableStart, WithNoDisplayItSaysSoInOneLineAndFails) {
    // All three variables go, so the result is the same on a desktop as on a machine without a
    // screen.
    const ProgramRun run = runProgram(SIDEWAYS_BINARY, {"--data", "/nonexistent-never-made"},
                                      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, DisplayCheck::missingDisplay(nullptr, nullptr, nullptr) + "\n");
}

}  // namespace
