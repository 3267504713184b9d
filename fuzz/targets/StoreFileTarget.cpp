#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "fuzz/targets/FuzzTargets.h"
#include "platform/headless/SqliteStore.h"

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

// One scratch folder for the whole process, emptied before each input and removed at exit;
// memory-backed where there is one, since the store syncs every commit.
class ScratchFolder {
  public:
    ScratchFolder() {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "sideways-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

const fs::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

void emptyFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

bool isKeptFile(const fs::path& path) {
    const std::string name = path.filename().string();
    if (!name.starts_with("progress.db.corrupt-")) return false;
    for (const char* sibling : {"-wal", "-shm", "-journal"}) {
        if (name.ends_with(sibling)) return false;
    }
    return true;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Whatever the file holds, opening never fails, a file found damaged at open is kept byte
// for byte, and a store that says it saves keeps what is written to it.
std::string storeFile(std::string_view input) {
    const fs::path& folder = scratchFolder();
    emptyFolder(folder);
    const fs::path file = folder / "progress.db";
    std::ofstream(file, std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));

    bool saves = false;
    {
        std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::open(file);
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (isKeptFile(entry.path()) && readFile(entry.path()) != input) {
                return "the file kept aside is not the damaged file as it was";
            }
        }
        while (store->takeNotice()) {
        }
        store->readInt("stars", 0);
        store->readText("cash", "15000");
        store->writeInt("stars", 12345);
        store->writeText("cash", "3000");
        store->commit();
        saves = store->savesToDisk();
        if (store->readInt("stars", 0) != 12345) return "a write does not read back at once";
    }
    if (saves) {
        std::unique_ptr<engine::SqliteStore> again = engine::SqliteStore::open(file);
        if (!again->savesToDisk()) return "a file the store wrote cannot be opened again";
        if (again->readInt("stars", 0) != 12345 || again->readText("cash", "") != "3000") {
            return "progress written and committed was lost";
        }
    }
    return {};
}

}  // namespace fuzzing
