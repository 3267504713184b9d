// Cost of the host itself: an empty frame, a frame that commits store writes, and the
// store's commit alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "engine/store/KeyValueStore.h"

namespace {

Game::Options memoryOptions() {
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    return o;
}

Game::Options sqliteOptions(const std::filesystem::path& dir) {
    Game::Options o;
    o.dataDir = dir;
    o.echoNotices = false;
    return o;
}

std::filesystem::path freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

void BM_EmptyFrame(benchmark::State& state) {
    Game game(memoryOptions());
    game.engine().registerScreen("Empty", [](engine::Screen&) {});
    game.engine().loadScreenNow("Empty");
    for (auto _ : state) game.engine().frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

// A frame on the SQLite store with N writes committed at its end (N = 0: the frame
// without writes, which must cost nothing in the store).
void BM_FrameWithSqliteWrites(benchmark::State& state) {
    const auto dir = freshDir("sideways-bench-store");
    {
        Game game(sqliteOptions(dir));
        game.engine().registerScreen("Empty", [](engine::Screen&) {});
        game.engine().loadScreenNow("Empty");
        const int writes = static_cast<int>(state.range(0));
        int counter = 0;
        for (auto _ : state) {
            for (int i = 0; i < writes; ++i)
                game.store().writeText("bench" + std::to_string(i), std::to_string(++counter));
            game.engine().frame(1.0f / 60.0f);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWithSqliteWrites)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The store's commit alone, with N writes made before it (N = 0: what every frame without
// a write pays the SQLite store).
void BM_SqliteCommit(benchmark::State& state) {
    const auto dir = freshDir("sideways-bench-commit");
    {
        Game game(sqliteOptions(dir));
        engine::KeyValueStore& store = game.store();
        const int writes = static_cast<int>(state.range(0));
        int counter = 0;
        for (auto _ : state) {
            for (int i = 0; i < writes; ++i) store.writeInt("bench" + std::to_string(i), ++counter);
            store.commit();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteCommit)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The reference: the in-memory store's commit with nothing written.
void BM_MemoryCommit(benchmark::State& state) {
    Game game(memoryOptions());
    engine::KeyValueStore& store = game.store();
    for (auto _ : state) store.commit();
}
BENCHMARK(BM_MemoryCommit);

}  // namespace
