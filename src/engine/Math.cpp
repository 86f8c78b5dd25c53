/*
 * Provides rotations with angles in degrees, stepping and wrapping helpers, and float-to-integer
 * conversions that also define a result for NaN and values out of range. Euler and ToEuler depend
 * on the same rotation order, so a change to one needs the matching change in the other.
 */
#include "engine/Math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace engine::Math {

// The axis may have any length except zero, which would normalize to NaN.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

glm::quat Euler(float x, float y, float z) {
    glm::quat qx = AngleAxis(x, {1, 0, 0});
    glm::quat qy = AngleAxis(y, {0, 1, 0});
    glm::quat qz = AngleAxis(z, {0, 0, 1});
    // The rightmost factor applies first: roll about z, then pitch about x, then yaw about y.
    return qy * qx * qz;
}

glm::quat Euler(const glm::vec3& d) { return Euler(d.x, d.y, d.z); }

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 and the next line makes it 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0; // avoid 359.99997 for what was 0
    return r;
}
} // namespace

glm::vec3 ToEuler(const glm::quat& qIn) {
    // Inverse of q = qy * qx * qz: read pitch from the rotated forward axis.
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; forward = m * (0,0,1) = column 2, up = column 1, right = column 0
    float sinX = -m[2][1];
    // Rounding can carry the value just past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near a pitch of 90 degrees either way, both arguments of each atan2 here approach zero and
    // the angles become noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // gimbal lock: fold roll into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // An up vector that is zero or parallel to forward fixes no roll, so another axis stands in: z
    // when looking steeply up or down, otherwise y.
    if (glm::length(glm::cross(u, f)) < 1e-6f)
        u = std::abs(f.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::quatLookAtLH(f, u));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence abs; min keeps rounding from taking acos out of its
    // domain.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 1e-5f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the early return above keeps a zero angle
    // out of the division.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

namespace {
// A float outside int's range does not convert (the hardware answers INT_MIN even for +1e20).
int SaturatingInt(float whole) {
    if (std::isnan(whole)) return 0;
    // 2147483648 is exact as a float while INT_MAX is not, so the upper test includes equality.
    // The lower limit itself fits an int, so that test does not.
    if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
} // namespace

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float value) { return SaturatingInt(std::nearbyint(value)); }
int Truncate(float value) { return SaturatingInt(value); }

int ClampToInt(double value, int lo, int hi) {
    if (!(value >= lo)) return lo; // NaN too
    if (value >= hi) return hi;
    return static_cast<int>(value);
}

std::uint8_t ChannelToByte(float value) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 becomes 255.5, clamped to 255.
    return static_cast<std::uint8_t>(ClampToInt(static_cast<double>(value) * 255.0 + 0.5, 0, 255));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and lets callers compare for equality on
    // arrival.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

// floor makes negative input wrap upward: -30 with length 360 gives 330. The clamp absorbs
// rounding at the ends.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
    // Takes the short way round: 350 to 10 gives 20, and 10 to 350 gives 340, then -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

} // namespace engine::Math
