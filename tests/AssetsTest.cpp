// The game's own sprites and sounds in assets/: every resource the game asks for is there
// and loads, car outlines make valid physics bodies, sounds are sane WAVs, and the files
// are exactly what the generator makes (so they are never edited by hand or left stale).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/physics/ConvexDecomposition.h"
#include "platform/headless/DirectoryFileSystem.h"

#ifdef SIDEWAYS_HAS_SDL
#include <SDL.h>
#include <SDL_image.h>
#endif
#ifdef SIDEWAYS_HAS_ASSETGEN
#include "assetgen/AssetGenerator.h"
#endif

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// Holds the shipped sprites, sounds and fonts to what the game needs of them, reading the real
// files under assetDir(). The name lists drive most tests, so a new resource is covered once its
// name is added. readWav and decodePng turn files into samples and pixels and report trouble in an
// error string, which the tests check before they use the data. Pixel checks are built only with
// SDL. With the generator built in, a last test makes two fresh sets and compares them with each
// other and with the committed files.
const std::vector<std::string> kSprites = {
    "car_0",       "car_1",      "car_2",       "car_3",     "car_4",      "car_5",  "car_6",
    "car_7",       "fire",       "skid",        "star_full", "star_empty", "lock",   "pedal_accel",
    "pedal_brake", "pedal_left", "pedal_right", "pause",     "panel",      "button", "marker",
    "checker",     "asphalt",    "grass",       "sand",      "kerb",       "pit",    "tree",
    "tyres",       "stand",      "cone"};
// These must wrap and be fully opaque. They are opened directly as name + ".png", not through the
// image named in the sprite's JSON.
const std::vector<std::string> kTextures = {"asphalt", "grass", "sand", "kerb", "pit", "checker"};
const std::vector<std::string> kSounds = {
    "startup", "idle", "low_revs", "high_revs", "skid",    "accel",      "crash",     "beep",
    "go",      "cash", "click",    "purchase",  "refusal", "menu_music", "race_music"};
// Names here take effect only if they are in kSounds too. Music has to be in both this set and
// kMusic, because the strict seam checks for music sit inside the branch for loops.
const std::set<std::string> kLoopingSounds = {"idle", "low_revs",   "high_revs",
                                              "skid", "menu_music", "race_music"};
// Music loops are a few bars long, at a lower rate to stay small.
const std::set<std::string> kMusic = {"menu_music", "race_music"};

fs::path assetDir() {
    return Game::defaultAssetDir();
}

// A file that cannot be opened gives an empty string, not an error, so callers notice it by its
// content: readWav says it is no RIFF file, and the font test fails on size.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Failure to parse is recorded as a test failure, yet a default sprite is returned so the caller
// can go on; callers need not check the result for that.
engine::Sprite parsedSprite(const std::string& name) {
    std::string error;
    const std::string text = readAll(assetDir() / "sprites" / (name + ".json"));
    auto sprite = engine::SpriteLibrary::parse(name, text, error);
    EXPECT_TRUE(sprite) << name << ": " << error;
    return sprite.value_or(engine::Sprite{});
}

// Shoelace formula, positive for counter-clockwise outlines. Index j trails i by one and starts at
// the last corner, which closes the outline. For (0,0), (1,0), (1,1), (0,1) the terms are 0, 0, 1,
// 1, giving an area of 1. An empty path gives 0, as the loop never runs.
float signedArea(const std::vector<Vec2>& path) {
    float area = 0.0f;
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
        area += path[j].x * path[i].y - path[i].x * path[j].y;
    return area / 2.0f;
}

// The parts of a WAV file that matter for playing it.
struct Wav {
    // An empty error means the chunks could be walked and a format was found. The samples are
    // filled only from 16-bit data, so other depths come back with none.
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;  // first channel, -1..1
    std::string error;
};

// Each byte goes through unsigned char first, since a plain char may be signed and would smear its
// sign over the upper bits. Bytes 44 AC 00 00 (hex) give 44100. The caller must make sure that
// four bytes are there.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

// Checks the 12-byte header, then walks the chunks, each a four-letter id, a 32-bit size and a
// body. Chunks with other ids are stepped over, so extra metadata does no harm. On an error the
// caller gets whatever was read so far along with the message.
Wav readWav(const fs::path& path) {
    Wav wav;
    const std::string s = readAll(path);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        wav.error = "not a RIFF WAVE file";
        return wav;
    }
    // The RIFF size counts what follows the id and the size field itself, hence the 8. A truncated
    // file or one with bytes tacked on fails here.
    if (le32(s, 4) + 8 != s.size()) {
        wav.error = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const std::uint32_t size = le32(s, at + 4);
        // Tested before the body is touched, so the reads below stay inside the string.
        if (at + 8 + size > s.size()) {
            wav.error = "chunk " + id + " runs past the end";
            return wav;
        }
        // The body starts at at + 8. Between the rate at +12 and the bit depth at +22 lie the byte
        // rate and block alignment, which are not needed.
        if (id == "fmt " && size >= 16) {
            wav.format = le16(s, at + 8);
            wav.channels = le16(s, at + 10);
            wav.rate = static_cast<int>(le32(s, at + 12));
            wav.bits = le16(s, at + 22);
            // Data met before a format chunk is skipped, because the frame size is not yet known.
            haveFormat = true;
        } else if (id == "data" && haveFormat && wav.bits == 16 && wav.channels > 0) {
            // One frame holds a 16-bit sample for each channel, so stereo steps by 4 bytes and
            // only its first channel is kept. An incomplete frame at the end is dropped.
            const std::size_t frame = 2u * static_cast<std::size_t>(wav.channels);
            for (std::size_t i = 0; i + frame <= size; i += frame)
                wav.samples.push_back(
                    static_cast<float>(static_cast<std::int16_t>(le16(s, at + 8 + i))) / 32768.0f);
        }
        // Chunks are padded to an even length, and the padding byte is not part of the size: a
        // body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) wav.error = "no format chunk";
    return wav;
}

#ifdef SIDEWAYS_HAS_SDL
// Decoded RGBA pixels of a PNG, through the same SDL_image the game's renderer uses.
struct Decoded {
    // Pixels are packed row after row without gaps, so channel c of (x, y) is at (y * width + x) *
    // 4 + c. The tests index by that rule.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
};

Decoded decodePng(const fs::path& path) {
    Decoded out;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        out.error = IMG_GetError();
        return out;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on either endianness, whatever format the
    // PNG had. The conversion makes a new surface, so the loaded one is freed straight away,
    // before the error check can return.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        out.error = SDL_GetError();
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    // Rows are copied one at a time because the surface's pitch may be wider than width * 4 and
    // the padding must not end up in the result.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        out.rgba.insert(out.rgba.end(), row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}
#endif

TEST(Assets, EverySpriteLoadsThroughTheGamesLibraryWithItsImages) {
    engine::DirectoryFileSystem files(assetDir());
    engine::SpriteLibrary library(files);
    for (const std::string& name : kSprites) {
        SCOPED_TRACE(name);
        std::string error;
        const engine::Sprite* sprite = library.get(name, error);
        ASSERT_NE(sprite, nullptr) << error;
        // The main image may turn up again among the animation frames; it is then simply checked
        // twice.
        std::vector<std::string> images = {sprite->image};
        for (const auto& [state, anim] : sprite->animations)
            images.insert(images.end(), anim.frames.begin(), anim.frames.end());
        for (const std::string& image : images) {
            const fs::path path = assetDir() / "sprites" / image;
            ASSERT_TRUE(fs::is_regular_file(path)) << path;
            EXPECT_LT(fs::file_size(path), 256u * 1024u) << "keep sprites small";
#ifdef SIDEWAYS_HAS_SDL
            const Decoded png = decodePng(path);
            ASSERT_TRUE(png.error.empty()) << png.error;
            EXPECT_EQ(png.width, sprite->width);
            EXPECT_EQ(png.height, sprite->height);
            // Something visible is drawn.
            int opaque = 0;
            // Starting at 3 and stepping by 4 visits the alpha bytes alone, and each comparison
            // adds 0 or 1.
            for (std::size_t i = 3; i < png.rgba.size(); i += 4) opaque += png.rgba[i] > 128;
            // More than 2% of the image must be solid: 64 x 64 pixels give 4096 / 50 = 81, so at
            // least 82 are needed.
            EXPECT_GT(opaque, png.width * png.height / 50);
#endif
        }
    }
}

TEST(Assets, FireIsALoopingAnimationOfSeveralFrames) {
    const engine::Sprite fire = parsedSprite("fire");
    const engine::SpriteAnimation* anim = fire.animation("fire");
    ASSERT_NE(anim, nullptr);
    EXPECT_GE(anim->frames.size(), 4u);
    EXPECT_TRUE(anim->loop);
    // A set drops repeats, so equal sizes mean that no frame is listed twice.
    EXPECT_EQ(std::set<std::string>(anim->frames.begin(), anim->frames.end()).size(),
              anim->frames.size());
}

#ifdef SIDEWAYS_HAS_SDL
TEST(Assets, SurfaceTexturesTileWithoutASeam) {
    // Across the wrap-around a texture must change no more than it does between any two
    // neighbouring columns (or rows) inside it.
    for (const std::string& name : kTextures) {
        SCOPED_TRACE(name);
        const Decoded png = decodePng(assetDir() / "sprites" / (name + ".png"));
        ASSERT_TRUE(png.error.empty()) << png.error;
        const int w = png.width, h = png.height;
        auto px = [&](int x, int y, int c) {
            return static_cast<int>(png.rgba[static_cast<std::size_t>((y * w + x) * 4 + c)]);
        };
        // Sums the differences in red, green and blue down two columns and divides by the height,
        // giving a mean step per pixel from 0 to 765. Dividing keeps the value independent of the
        // image's size.
        auto columnStep = [&](int a, int b) {
            long sum = 0;
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 3; ++c) sum += std::abs(px(a, y, c) - px(b, y, c));
            return static_cast<double>(sum) / h;
        };
        auto rowStep = [&](int a, int b) {
            long sum = 0;
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) sum += std::abs(px(x, a, c) - px(x, b, c));
            return static_cast<double>(sum) / w;
        };
        double widestColumn = 0, widestRow = 0;
        // The pair (w - 1, 0) is left out on purpose, since it is the seam being judged against
        // this bound. With a widest inner step of 20, the seam may reach 22.
        for (int x = 0; x + 1 < w; ++x) widestColumn = std::max(widestColumn, columnStep(x, x + 1));
        for (int y = 0; y + 1 < h; ++y) widestRow = std::max(widestRow, rowStep(y, y + 1));
        // A little slack: the wrap is one more sample of the same pattern, with its own grain.
        EXPECT_LE(columnStep(w - 1, 0), widestColumn * 1.1);
        EXPECT_LE(rowStep(h - 1, 0), widestRow * 1.1);
        for (int i = 3; i < w * h * 4; i += 4)
            ASSERT_EQ(png.rgba[static_cast<std::size_t>(i)], 255) << "textures are opaque";
    }
}
#endif

TEST(Assets, CarOutlinesMakeValidBodiesOfCarSize) {
    for (int i = 0; i < 8; ++i) {
        const std::string name = "car_" + std::to_string(i);
        SCOPED_TRACE(name);
        const engine::Sprite car = parsedSprite(name);
        ASSERT_FALSE(car.shapes.empty());
        // Starts from impossible extremes so the first corner replaces them. The bounds are
        // gathered over all shapes, since a car's outline may consist of several.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& shape : car.shapes) {
            // The same decomposition the polygon collider uses, with Box2D's corner limit.
            const engine::ConvexPieces pieces = engine::decomposeConvex(shape, 8, 0.01f, 0.0001f);
            // Decomposition reports failure through its error text, and the area sums below mean
            // nothing unless it is empty.
            ASSERT_TRUE(pieces.error.empty()) << pieces.error;
            float piecesArea = 0.0f;
            for (const auto& piece : pieces.pieces) {
                EXPECT_LE(piece.size(), 8u);
                EXPECT_GT(signedArea(piece), 0.0f) << "pieces are counter-clockwise";
                piecesArea += signedArea(piece);
            }
            // The outline's area is taken without its sign, as it may be wound either way, whereas
            // the pieces must be positive. A missing or overlapping piece shows up as a difference
            // in area.
            EXPECT_NEAR(piecesArea, std::fabs(signedArea(shape)), 0.01f)
                << "no part of the outline is lost";
            for (Vec2 p : shape) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        }
        // About 1 wide and 2 long, nose along y, centred on the sprite and inside it.
        EXPECT_NEAR(maxX - minX, 1.0f, 0.15f);
        EXPECT_NEAR(maxY - minY, 2.0f, 0.25f);
        // The sum of the extremes is twice the distance of the middle from zero, so 0.02 lets the
        // car sit 0.01 off centre, and the 0.1 for y allows 0.05.
        EXPECT_NEAR(maxX + minX, 0.0f, 0.02f);
        EXPECT_NEAR(maxY + minY, 0.0f, 0.1f);
        const Vec2 size = car.worldSize();
        EXPECT_LE(maxX - minX, size.x);
        EXPECT_LE(maxY - minY, size.y);
    }
}

#ifdef SIDEWAYS_HAS_SDL
TEST(Assets, CarsDifferInColourAndFaceUpTheImage) {
    std::vector<std::array<double, 3>> colours;
    int withLamps = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const engine::Sprite car = parsedSprite("car_" + std::to_string(i));
        const Decoded png = decodePng(assetDir() / "sprites" / car.image);
        ASSERT_TRUE(png.error.empty()) << png.error;
        // Mean colour of the solid pixels, and where the headlamps' bright warm pixels lie.
        std::array<double, 3> mean{};
        long solid = 0, warmTop = 0, warmBottom = 0;
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                const std::uint8_t* p =
                    &png.rgba[static_cast<std::size_t>((y * png.width + x) * 4)];
                // Only nearly opaque pixels count, so soft edges do not pull the mean colour
                // about.
                if (p[3] < 250) continue;
                ++solid;
                for (int c = 0; c < 3; ++c) mean[static_cast<std::size_t>(c)] += p[c];
                // The bounds on blue pick out warm white: (255, 240, 200) counts, while pure white
                // is too blue and strong yellow not blue enough. Row 0 is the top of the image, so
                // a small y means the nose end.
                if (p[0] > 240 && p[1] > 230 && p[2] > 170 && p[2] < 230)
                    (y < png.height / 2 ? warmTop : warmBottom) += 1;
            }
        }
        // Guards the division that follows against a fully transparent image.
        ASSERT_GT(solid, 0);
        for (double& m : mean) m /= static_cast<double>(solid);
        colours.push_back(mean);
        // A car without such pixels is passed over here and not failed; the count after the loop
        // limits how many may lack them.
        if (warmTop + warmBottom > 0) {
            ++withLamps;
            EXPECT_GT(warmTop, warmBottom)
                << "headlamps at the top: the nose points up the image (+y in the world)";
        }
    }
    EXPECT_GE(withLamps, 7) << "only the open-wheeler has no headlamps";
    // Starting b at a + 1 compares each pair once, 28 pairs for eight cars.
    for (std::size_t a = 0; a < colours.size(); ++a)
        for (std::size_t b = a + 1; b < colours.size(); ++b) {
            // The distance is the sum of the three channel differences. Means of (200, 40, 40) and
            // (190, 50, 45) are 10 + 10 + 5 = 25 apart, which is too alike.
            double d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::fabs(colours[a][static_cast<std::size_t>(c)] -
                               colours[b][static_cast<std::size_t>(c)]);
            EXPECT_GT(d, 30.0) << "cars " << a << " and " << b << " look alike";
        }
}
#endif

TEST(Assets, EverySoundIsAPlayableWavOfSaneLength) {
    for (const std::string& name : kSounds) {
        SCOPED_TRACE(name);
        const fs::path path = assetDir() / "sounds" / (name + ".wav");
        ASSERT_TRUE(fs::is_regular_file(path));
        const Wav wav = readWav(path);
        ASSERT_TRUE(wav.error.empty()) << wav.error;
        EXPECT_EQ(wav.format, 1) << "PCM";
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.channels == 1 || wav.channels == 2);
        EXPECT_TRUE(wav.rate == 11025 || wav.rate == 22050 || wav.rate == 44100 ||
                    wav.rate == 48000)
            << wav.rate;
        // The samples hold one channel, so dividing by the rate gives seconds for mono and stereo
        // alike: 22050 samples at 22050 Hz last one second.
        const double secs = static_cast<double>(wav.samples.size()) / wav.rate;
        EXPECT_GE(secs, 0.02);
        EXPECT_LE(secs, kMusic.count(name) ? 12.0 : 4.0);
        float peak = 0.0f;
        for (float s : wav.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f) << "audible";
        EXPECT_LT(peak, 0.99f) << "not clipped";
        if (kLoopingSounds.count(name)) {
            // A loop must not click where it wraps: the step from the last sample to the
            // first is no larger than the steps inside the clip.
            float widest = 0.0f;
            for (std::size_t i = 1; i < wav.samples.size(); ++i)
                widest = std::max(widest, std::fabs(wav.samples[i] - wav.samples[i - 1]));
            EXPECT_LE(std::fabs(wav.samples.front() - wav.samples.back()), widest);
            EXPECT_GE(secs, 0.5) << "a loop long enough not to buzz";
            if (kMusic.count(name)) {
                // The ends meet: across the seam the music moves no more than it does just
                // before and just after it, and it sounds there (no gap of silence).
                const std::size_t n = wav.samples.size(), near = 200;
                // The loop compares the first 200 samples with the last 200, which is about 18 ms
                // at 11025 Hz. At i = 199 the lowest index from the end is n - 200, so the clip
                // must hold at least 200 samples.
                float local = 0.0f, loudEnd = 0.0f, loudStart = 0.0f;
                for (std::size_t i = 1; i < near; ++i) {
                    local = std::max({local, std::fabs(wav.samples[i] - wav.samples[i - 1]),
                                      std::fabs(wav.samples[n - i] - wav.samples[n - i - 1])});
                    loudStart = std::max(loudStart, std::fabs(wav.samples[i]));
                    loudEnd = std::max(loudEnd, std::fabs(wav.samples[n - i]));
                }
                // Stricter than the test for other loops: one loud hit in mid-clip can raise the
                // widest step of the whole clip, but not the local one.
                EXPECT_LE(std::fabs(wav.samples.front() - wav.samples.back()), local);
                EXPECT_GT(loudStart, 0.05f);
                EXPECT_GT(loudEnd, 0.02f);
                EXPECT_GE(secs, 4.0) << "a few bars";
            }
        } else {
            // A one-shot starts and ends quietly.
            EXPECT_LT(std::fabs(wav.samples.front()), 0.05f);
            EXPECT_LT(std::fabs(wav.samples.back()), 0.05f);
        }
#ifdef SIDEWAYS_HAS_SDL
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length), nullptr)
            << SDL_GetError();
        // Freed before the comparison, so a mismatch leaks nothing; the length is a separate
        // variable and stays valid.
        SDL_FreeWAV(buffer);
        // SDL's length is in bytes over all channels, so the one-channel count is scaled by 2
        // bytes and the channels: 22050 stereo frames make 88200. This cross-checks readWav
        // against a second reader.
        EXPECT_EQ(length, wav.samples.size() * 2u * static_cast<unsigned>(wav.channels));
#endif
    }
}

TEST(Assets, FontsAreThereWithTheirLicence) {
    for (const char* file : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
        const std::string bytes = readAll(assetDir() / file);
        ASSERT_GT(bytes.size(), 100000u) << file;
        // The length 4 is given explicitly because the signature contains zero bytes, at which a
        // plain C string would end.
        EXPECT_EQ(bytes.compare(0, 4, std::string("\0\1\0\0", 4)), 0)
            << file << " is a TrueType font";
    }
    EXPECT_NE(readAll(assetDir() / "fonts/LICENSE").find("Bitstream"), std::string::npos);
}

#ifdef SIDEWAYS_HAS_ASSETGEN
// Each file the generator wrote into `dir`, relative to it, in order.
std::vector<fs::path> listed(const fs::path& dir) {
    std::vector<fs::path> out;
    // Relative paths let the lists of two different folders be compared. They are sorted
    // afterwards because directory iteration promises no order.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), dir));
    std::sort(out.begin(), out.end());
    return out;
}

// Gives a path that does not exist yet, leaving the generator to create it. The process id keeps
// parallel runs apart and the tag separates the two folders of one run; the removal clears
// leftovers from an earlier process with the same id.
fs::path freshDir(const std::string& tag) {
    const fs::path dir =
        fs::temp_directory_path() / ("sideways_assets_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(Assets, GeneratorIsDeterministicAndTheCommittedFilesAreItsOutput) {
    const fs::path first = freshDir("a"), second = freshDir("b");
    std::vector<fs::path> written;
    std::string error;
    ASSERT_TRUE(assetgen::generateAssets(first, written, error)) << error;
    ASSERT_TRUE(assetgen::generateAssets(second, written, error)) << error;
    const auto files = listed(first);
    // The names must match before the contents are compared, since the loop below walks only the
    // first folder's list and opens the same paths in the second.
    ASSERT_EQ(files, listed(second));
    // Ties the generator to the lists at the top: a resource the game needs but the generator does
    // not make fails here.
    for (const std::string& name : kSprites)
        EXPECT_TRUE(std::find(files.begin(), files.end(), fs::path("sprites") / (name + ".json")) !=
                    files.end())
            << name;
    for (const std::string& name : kSounds)
        EXPECT_TRUE(std::find(files.begin(), files.end(), fs::path("sounds") / (name + ".wav")) !=
                    files.end())
            << name;

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string made = readAll(first / file);
        // The comparison is made inside EXPECT_TRUE so that a mismatch prints the short message
        // and not two whole binary files.
        EXPECT_TRUE(made == readAll(second / file)) << "two runs differ";
        const fs::path committed = assetDir() / file;
        ASSERT_TRUE(fs::is_regular_file(committed))
            << "run tools/generate_assets and commit its output";
#ifdef SIDEWAYS_HAS_SDL
        // PNGs compare by their pixels, which do not depend on the encoder's version.
        if (file.extension() == ".png") {
            const Decoded a = decodePng(first / file), b = decodePng(committed);
            // The sizes are compared as well because the pixel bytes alone do not fix the shape: 2
            // x 8 and 4 x 4 images both hold 64 bytes.
            EXPECT_TRUE(a.width == b.width && a.height == b.height && a.rgba == b.rgba)
                << "stale: run tools/generate_assets and commit its output";
            // Skips the byte comparison below, which a different encoder could fail with the same
            // picture.
            continue;
        }
#endif
        // In a build without SDL a PNG gets this far undecoded; it has then been checked only for
        // being committed and for equal bytes in the two runs.
        if (file.extension() != ".png") {
            EXPECT_TRUE(made == readAll(committed))
                << "stale: run tools/generate_assets and commit its output";
        }
    }
    fs::remove_all(first);
    fs::remove_all(second);
}
#endif

}  // namespace
