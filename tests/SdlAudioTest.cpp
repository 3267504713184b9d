// Sound through the mixer (on SDL's dummy device, so no sound card is needed) and files
// through SDL_RWops.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SdlTestStage.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFileSystem.h"

namespace {

// A mono 16-bit WAV of `samples` samples of silence.
std::string wav(int samples) {
    // Writes the lowest byte first, as WAV needs, whatever the machine's own byte order. 22050 is
    // 0x5622 and becomes 0x22, 0x56, 0, 0.
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Two bytes a sample: `wav(22050)` holds 44100 bytes, one second of sound.
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    // The RIFF size counts what follows its own first 8 bytes: 36 of header plus the data, 44136
    // for one second. The 44100 is bytes per second, 22050 samples of 2 bytes, and must change
    // with the rate.
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
}

// `audio` is built on `*files`, which reads from `folder`, so the three are declared in that order
// and go away in reverse.
struct AudioStage {
    sdltest::TempFolder folder;
    std::unique_ptr<engine::SdlFileSystem> files;
    std::unique_ptr<engine::SdlAudio> audio;
    AudioStage() {
        sdltest::prepareEnvironment();
        SDL_Init(0);
        folder.write("sounds/idle.wav", wav(22050));
        folder.write("sounds/skid.wav", wav(22050));
        folder.write("sounds/broken.wav", "RIFF and then nothing sensible");
        files = std::make_unique<engine::SdlFileSystem>(folder.path().string());
        audio = std::make_unique<engine::SdlAudio>(*files);
    }
    ~AudioStage() {
        // Closed by hand because members are destroyed only after this body, which would be after
        // `SDL_Quit`.
        audio.reset();
        SDL_Quit();
    }
};

TEST(SdlAudio, ClipsComeFromTheSoundsFolder) {
    AudioStage s;
    ASSERT_TRUE(s.audio->hasDevice()) << s.audio->deviceError();
    EXPECT_EQ(engine::SdlAudio::clipPath("idle"), "sounds/idle.wav");
    const int idle = s.audio->loadClip("idle");
    // Clip handles may be 0, unlike voices, which the next test expects to be above 0. -1 means
    // failure for both.
    EXPECT_GE(idle, 0);
    EXPECT_EQ(s.audio->loadClip("idle"), idle) << "loaded once, the same handle after";
    EXPECT_NE(s.audio->loadClip("skid"), idle);
    EXPECT_EQ(s.audio->loadClip("high_revs"), -1) << "no such file";
    EXPECT_EQ(s.audio->loadClip("broken"), -1) << "not a WAV";
    EXPECT_EQ(s.audio->loadClip(""), -1);
    EXPECT_EQ(s.audio->play(-1, true, 1.0f), -1);
    // Only two clips were loaded, so 99 is a handle that was never given out.
    EXPECT_EQ(s.audio->play(99, true, 1.0f), -1);
}

TEST(SdlAudio, AVoiceStopsOnlyItsOwnSound) {
    AudioStage s;
    ASSERT_TRUE(s.audio->hasDevice()) << s.audio->deviceError();
    const int idle = s.audio->loadClip("idle");
    const int skid = s.audio->loadClip("skid");
    const int first = s.audio->play(idle, true, 0.8f);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(s.audio->isPlaying(first));
    s.audio->stop(first);
    EXPECT_FALSE(s.audio->isPlaying(first));
    // The next sound takes the freed channel; the old voice must not reach it.
    const int second = s.audio->play(skid, true, 2.0f);  // a volume past full is full
    ASSERT_GT(second, 0);
    // Voice numbers are not channel numbers: a reused channel gets a new voice, so the old number
    // no longer stops anything.
    EXPECT_NE(second, first);
    s.audio->stop(first);
    EXPECT_TRUE(s.audio->isPlaying(second));
    const int third = s.audio->play(idle, false, 0.5f);
    EXPECT_TRUE(s.audio->isPlaying(third));
    EXPECT_TRUE(s.audio->isPlaying(second)) << "two sounds at once";
    s.audio->stop(second);
    s.audio->stop(third);
    EXPECT_FALSE(s.audio->isPlaying(second));
    EXPECT_FALSE(s.audio->isPlaying(third));
    EXPECT_FALSE(s.audio->isPlaying(12345));
}

TEST(SdlFileSystem, ReadsInsideTheAssetFolderOnly) {
    sdltest::prepareEnvironment();
    sdltest::TempFolder folder;
    folder.write("tracks/level1.json", "{\"laps\": 3}");
    folder.write("big.bin", std::string(2048, 'x'));
    std::filesystem::create_directories(folder.path() / "sprites");
    // The limit is 1024 bytes, so the 2048 bytes of `big.bin` are refused.
    engine::SdlFileSystem files(folder.path().string(), 1024);
    struct Case {
        const char* path;
        const char* contents;  // null: refused
        const char* why;
    };
    // "tracks/../../outside.txt" begins inside the folder and climbs out of it, so checking only
    // the start of a path would not be enough.
    const Case cases[] = {
        {"tracks/level1.json", "{\"laps\": 3}", ""},
        {"tracks/level2.json", nullptr, "no such file"},
        {"sprites", nullptr, "not a file"},
        {"big.bin", nullptr, "too large"},
        {"/etc/passwd", nullptr, "absolute"},
        {"../outside.txt", nullptr, ".."},
        {"tracks/../../outside.txt", nullptr, ".."},
        {"", nullptr, "no file name"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the search
        // below.
        std::string error;
        auto data = files.readFile(c.path, error);
        if (c.contents != nullptr) {
            ASSERT_TRUE(data.has_value()) << c.path << ": " << error;
            EXPECT_EQ(*data, c.contents);
        } else {
            EXPECT_FALSE(data.has_value()) << c.path;
            EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
        }
    }
}

}  // namespace
