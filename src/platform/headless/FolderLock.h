#pragma once

#include <filesystem>

namespace engine {

// One running game to a data folder: an exclusive lock the system holds on the folder
// itself for as long as this object lives. The system drops it when the process ends, so a
// killed game never leaves the folder locked.
class FolderLock {
  public:
    enum class State {
        Held,           // this process holds the folder
        HeldElsewhere,  // another process holds it
        Unsupported,    // the folder cannot be locked here (no such folder, no locks)
    };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unsupported;
};

}  // namespace engine
