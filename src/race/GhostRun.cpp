/*
 * Holds a race as poses one fixed step apart, and turns it into bytes and back. Pose times are not
 * stored: a pose's place in the list times the step gives its time, which duration and poseAt rely
 * on. Encoding writes a header, the poses and a checksum; decoding reads the same fields in the
 * same order, so the two must change together. Decoding hands back a run once every check has
 * passed, else a reason.
 */
#include "race/GhostRun.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'S', 'W', 'G', 'H'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 4 + 4 * 5;  // magic, version, car, track, step, count
constexpr std::size_t kPoseSize = 3 * 4;
constexpr std::size_t kChecksumSize = 4;

// FNV-1a: catches a flipped or cut byte; the other checks catch what it cannot.
std::uint32_t checksum(std::string_view bytes) {
    // Unsigned arithmetic wraps at 32 bits, which the hash relies on.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

template <class T>
void put(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

template <class T>
T take(std::string_view bytes, std::size_t& at) {
    T value;
    // Copying avoids an unaligned read. Nothing here checks the bounds: decode proves the length
    // before it takes a field.
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

}  // namespace

float GhostRun::duration() const {
    // Steps lie between poses, so 51 poses at 0.02 span 1 second.
    return poses_.empty() ? 0.0f : static_cast<float>(poses_.size() - 1) * step_;
}

bool GhostRun::add(Pose pose) {
    if (full()) return false;
    poses_.push_back(pose);
    return true;
}

GhostRun::Pose GhostRun::poseAt(float seconds) const {
    const float at = seconds / step_;
    // Written as a negation so that a NaN also lands on the first pose.
    if (!(at > 0.0f)) return poses_.front();
    const auto before = static_cast<std::size_t>(at);
    if (before + 1 >= poses_.size()) return poses_.back();
    const Pose& a = poses_[before];
    const Pose& b = poses_[before + 1];
    // With a step of 0.02, 0.05 seconds gives at = 2.5: halfway between poses 2 and 3.
    const float t = at - static_cast<float>(before);
    // The short way round: a heading may wrap past a full turn between two steps.
    const float turn = std::remainder(b.rotation - a.rotation, 360.0f);
    // From 350 to 10 degrees the turn is 20, not -340, so halfway gives 360; the result may leave
    // the 0 to 360 range.
    return {a.position + (b.position - a.position) * t, a.rotation + turn * t};
}

std::string GhostRun::encode() const {
    std::string out;
    out.reserve(kHeaderSize + poses_.size() * kPoseSize + kChecksumSize);
    out.append(kMagic, sizeof kMagic);
    put<std::uint32_t>(out, kVersion);
    put<std::int32_t>(out, carIndex_);
    put<std::int32_t>(out, trackIndex_);
    put<float>(out, step_);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(poses_.size()));
    for (const Pose& pose : poses_) {
        put<float>(out, pose.position.x);
        put<float>(out, pose.position.y);
        put<float>(out, pose.rotation);
    }
    // The sum is taken before it is appended, so it covers all the bytes ahead of it and not
    // itself.
    put<std::uint32_t>(out, checksum(out));
    return out;
}

GhostRun::Decoded GhostRun::decode(std::string_view bytes, int trackIndex, float bestSeconds) {
    auto refuse = [](std::string why) { return Decoded{std::nullopt, std::move(why)}; };
    if (bytes.size() < kHeaderSize + kChecksumSize || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return refuse("it is not a recorded race");
    std::size_t at = 4;
    const auto version = take<std::uint32_t>(bytes, at);
    if (version != kVersion) return refuse("it was recorded by another version of the game");
    const auto car = take<std::int32_t>(bytes, at);
    const auto track = take<std::int32_t>(bytes, at);
    const auto step = take<float>(bytes, at);
    const auto count = take<std::uint32_t>(bytes, at);
    // The count is bounded before it is multiplied, so the expected size cannot overflow. One pose
    // makes 24 + 12 + 4 = 40 bytes.
    if (count == 0 || count > kMostPoses ||
        bytes.size() != kHeaderSize + count * kPoseSize + kChecksumSize)
        return refuse("it is cut short or too long");
    std::size_t end = bytes.size() - kChecksumSize;
    std::size_t sumAt = end;
    if (take<std::uint32_t>(bytes, sumAt) != checksum(bytes.substr(0, end)))
        return refuse("it is damaged");
    if (car < 0 || car > 7) return refuse("it names no car of the game");
    if (track != trackIndex) return refuse("it belongs to another track");
    // The negated test refuses NaN too; poseAt divides by this step.
    if (!(step > 0.0f && step <= 0.1f)) return refuse("its steps are not the game's");

    GhostRun run(car, track, step);
    run.poses_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Pose pose;
        pose.position.x = take<float>(bytes, at);
        pose.position.y = take<float>(bytes, at);
        pose.rotation = take<float>(bytes, at);
        // Must come before the jump check: a comparison with NaN is false and would let the pose
        // through.
        if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) ||
            !std::isfinite(pose.rotation))
            return refuse("it holds a position that is not a number");
        if (!run.poses_.empty() &&
            (pose.position - run.poses_.back().position).length() > kLongestStep)
            return refuse("the car in it jumps across the track");
        run.poses_.push_back(pose);
    }
    // The run belongs to the best time: one that disagrees with it is not that race.
    if (bestSeconds <= 0.0f) return refuse("the track has no best time for it");
    // The slack grows with the time: a best of 100 seconds allows 0.5 + 2 = 2.5 seconds either
    // way.
    if (std::fabs(run.duration() - bestSeconds) > 0.5f + bestSeconds * 0.02f)
        return refuse("it does not match your best time");
    return {std::move(run), {}};
}
