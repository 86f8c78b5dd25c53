// Math conventions of the game world: left-handed (x right, y up, z forward), yaw 0 faces +z and
// yaw 90 faces +x, Euler angles in degrees applied Z, then X, then Y. Rounding of amounts is
// halves-to-even everywhere, through RoundToInt.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::Math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
// Euler angles in degrees, each in [0, 360), such that Euler(ToEuler(q)) turns like q.
glm::vec3 ToEuler(const glm::quat& q);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Angle in degrees between two rotations, 0..180.
float Angle(const glm::quat& a, const glm::quat& b);
// Angle in degrees between two vectors, 0..180.
float Angle(const glm::vec3& a, const glm::vec3& b);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t); // t clamped to 0..1
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Both conversions
// saturate at the limits of int and answer 0 for NaN.
int RoundToInt(float value);
// Drops the fraction toward zero.
int Truncate(float value);
// For numbers from content on their way to an int: the fraction dropped and the result kept in
// [lo, hi], NaN giving `lo` (a plain cast of NaN, infinity or a huge value is undefined).
int ClampToInt(double value, int lo, int hi);
// A colour channel of 0..1 as a byte, rounded; past the ends the end, NaN 0.
std::uint8_t ChannelToByte(float value);

float Clamp01(float v);
float Lerp(float a, float b, float t); // t clamped to 0..1
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float DeltaAngle(float current, float target); // shortest signed difference, degrees
float Repeat(float t, float length);

} // namespace engine::Math
