/*
 * Times the span from beginFrame to endFrame and writes it as one tab-separated line. The interval
 * runs from start to start, so the previous start is kept beside the new one. The counts passed in
 * are running totals, and last_ holds the previous ones for the difference. Until open succeeds,
 * both calls do nothing.
 */
#include "app/FrameLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>

FrameLog::~FrameLog() {
    if (file_ != nullptr) std::fclose(file_);
}

bool FrameLog::open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    // Returning here, before the old file is closed, lets a log that is already running go on.
    if (file == nullptr) {
        error = "cannot write the frame log " + path + ": " + std::strerror(errno);
        return false;
    }
    if (file_ != nullptr) std::fclose(file_);
    file_ = file;
    // setvbuf has to come before anything is written to the stream.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    std::fputs("frame\tinterval_ms\twork_ms\tcpu_ms\tsave\ttextures_made\tuploads\n", file_);
    std::fflush(file_);
    frame_ = 0;
    flushed_ = Clock::now();
    return true;
}

double FrameLog::threadCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameLog::beginFrame() {
    if (file_ == nullptr) return;
    lastBegun_ = frame_ == 0 ? Clock::time_point{} : begun_;
    begun_ = Clock::now();
    cpuBegun_ = threadCpuSeconds();
}

// Must run on the thread that called beginFrame, as the CPU time is per thread. Frames begun at 16
// ms and 33 ms give the second an interval of 17 ms, whatever its own work took. The first line's
// counts are differences from zero, so they include what was counted before that frame.
void FrameLog::endFrame(const Counts& counts) {
    if (file_ == nullptr) return;
    const Clock::time_point now = Clock::now();
    const double cpu = threadCpuSeconds() - cpuBegun_;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    // The first frame has no frame before it: its interval is its own time.
    const double interval =
        lastBegun_ == Clock::time_point{} ? ms(now - begun_) : ms(begun_ - lastBegun_);
    std::fprintf(file_, "%ld\t%.3f\t%.3f\t%.3f\t%d\t%llu\t%llu\n", ++frame_, interval,
                 ms(now - begun_), cpu * 1e3, counts.saves != last_.saves ? 1 : 0,
                 static_cast<unsigned long long>(counts.texturesMade - last_.texturesMade),
                 static_cast<unsigned long long>(counts.uploads - last_.uploads));
    last_ = counts;
    if (now - flushed_ >= std::chrono::seconds(1)) {
        std::fflush(file_);
        flushed_ = now;
    }
}
