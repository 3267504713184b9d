#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// `--frame-log FILE`: one line per frame, for a player reporting stutter and for the
// benchmarks. Each line has the frame's number, the time since the frame before began
// (what the player sees), the frame's own wall time and the main thread's CPU time in it,
// in milliseconds, whether it saved progress, and the textures it made and the pixel
// uploads into textures it did. The file is written through a buffer and flushed about
// once a second, so logging costs the frame next to nothing.
class FrameLog {
  public:
    // What a frame did besides taking time; counts since the start, the log takes the
    // difference from one frame to the next.
    struct Counts {
        long saves = 0;
        std::uint64_t texturesMade = 0;
        std::uint64_t uploads = 0;
    };

    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Creates or empties the file and writes the heading. False with `error` set when it
    // cannot be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // Around each frame.
    void beginFrame();
    void endFrame(const Counts& counts);

    // The main thread's CPU time so far, in seconds.
    static double threadCpuSeconds();

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE* file_ = nullptr;
    long frame_ = 0;
    Clock::time_point begun_{};
    Clock::time_point lastBegun_{};
    Clock::time_point flushed_{};
    double cpuBegun_ = 0;
    Counts last_;
};
