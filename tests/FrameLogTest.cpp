// The frame log: a line per frame of the window, telling the frames that saved and the
// ones that made or filled textures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestStage.h"
#include "app/CommandLine.h"
#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"

namespace {

// One row of the log, its members in the order of the columns. Times are in milliseconds.
struct Line {
    long frame = 0;
    double interval = 0, work = 0, cpu = 0;
    int save = 0;
    long made = 0, uploads = 0;
};

// Hands the first line back through heading and the rest as rows, one for each line of the file.
std::vector<Line> readLog(const std::filesystem::path& path, std::string& heading) {
    std::ifstream in(path);
    std::getline(in, heading);
    std::vector<Line> lines;
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        Line l;
        fields >> l.frame >> l.interval >> l.work >> l.cpu >> l.save >> l.made >> l.uploads;
        // All seven fields must have been read and nothing may follow them, not even a space. The
        // stream is tested before peek(), because peeking at a stream already at its end sets its
        // fail bit.
        EXPECT_TRUE(fields && fields.peek() == EOF) << "a line that does not read: " << text;
        lines.push_back(l);
    }
    return lines;
}

TEST(FrameLog, HasALineForEachFrameSayingWhichSavedAndWhichMadeTextures) {
    sdltest::prepareEnvironment();
    sdltest::TempFolder folder;
    WindowSession::Options options;
    options.hidden = true;
    options.vsync = false;
    options.software = true;
    options.dataDir = folder.path() / "data";
    options.echoNotices = false;
    options.watchSaves = true;
    WindowSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    auto log = std::make_unique<FrameLog>();
    std::string error;
    const auto path = folder.path() / "frames.tsv";
    ASSERT_TRUE(log->open(path.string(), error)) << error;
    session.setFrameLog(std::move(log));

    session.game().start();
    // These fill rows 0 to 29, so the purchase below falls in row 30.
    for (int i = 0; i < 30; ++i) session.frame(1.0f / 60.0f);
    // Buying the first car from the starting cash: a save, in the frame of the release.
    AutomationRunner& runner = session.game().runner();
    // Press and release are both queued before the next frame, and running the script adds no row
    // to the log. The single frame after it handles the click and does the saving.
    std::ostringstream ignored;
    std::istringstream press("down raceButton\nup raceButton\n");
    runner.run(press, ignored);
    session.frame(1.0f / 60.0f);
    for (int i = 0; i < 30; ++i) session.frame(1.0f / 60.0f);
    session.setFrameLog(nullptr);  // closed: everything written

    std::string heading;
    const std::vector<Line> lines = readLog(path, heading);
    EXPECT_EQ(heading, "frame\tinterval_ms\twork_ms\tcpu_ms\tsave\ttextures_made\tuploads");
    // 30 frames before the purchase, 1 for it and 30 after. The log must be closed before it is
    // read, or its last rows might still be in a buffer.
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(session.game().store().readText("car0unlocked", ""), "True")
        << "the car was not bought";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(lines[i].frame, static_cast<long>(i + 1));
        // Index 30 is the 31st frame. A save flagged in any other row fails, so a save may neither
        // slip to a neighbouring frame nor be counted twice.
        EXPECT_EQ(lines[i].save, i == 30 ? 1 : 0);
        EXPECT_GT(lines[i].work, 0.0);
        EXPECT_GE(lines[i].cpu, 0.0);
        // Processor time may exceed the measured work a little, as the two are separate
        // measurements: 2 ms of work allows up to 3.5 ms.
        EXPECT_LE(lines[i].cpu, lines[i].work * 1.5 + 0.5);
    }
    EXPECT_GT(lines[0].made, 0) << "the first frame makes the screen's textures";
    // Row 20 lies well after the first frame and ten rows before the purchase, so nothing on the
    // menu is changing there.
    EXPECT_EQ(lines[20].made, 0) << "a menu at rest makes none";
    EXPECT_EQ(lines[20].uploads, 0);
}

TEST(FrameLog, CannotGoWithoutTheWindowOrToAFileThatCannotBeWritten) {
    std::string error;
    EXPECT_FALSE(CommandLine::parse({"--headless", "--frame-log", "f.tsv"}, error));
    EXPECT_NE(error.find("--frame-log"), std::string::npos) << error;
    // Emptied so that the next check cannot pass on the message left by the refusal above.
    error.clear();
    EXPECT_FALSE(CommandLine::parse({"--frame-log"}, error));
    EXPECT_NE(error.find("needs a value"), std::string::npos) << error;
    const auto parsed = CommandLine::parse({"--frame-log", "f.tsv"}, error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->frameLog, "f.tsv");

    FrameLog log;
    sdltest::TempFolder folder;
    // The parent folder does not exist, and open() must report that rather than create it. The
    // reason has to contain the path, and the log must stay closed after the failure.
    EXPECT_FALSE(log.open((folder.path() / "no such folder" / "f.tsv").string(), error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
    EXPECT_FALSE(log.isOpen());
}

}  // namespace
