// Vectors, rotations and colours for the game: world units are metres, y is up,
// angles are degrees wherever a designer or the game code sees them.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    return l > kEpsilon ? *this / l : Vec3{};
  }

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
// Angle between two directions in degrees, 0 when either is zero.
float angleBetween(Vec3 a, Vec3 b);
// Rotates `current` towards `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
// Smallest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float from, float to);

// Unit quaternion; rotation order for Euler angles is Z, then X, then Y (roll, pitch, yaw).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  // Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat fromTo(Vec3 from, Vec3 to);
  static Quat slerp(Quat a, Quat b, float t);

  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;
};
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Eight-bit channels are quantised to 1/255.
  static constexpr Color bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// A channel in 0..1 cut down to the 1/255 step below it, as an eight-bit channel holds it
// (no number counts as 0).
inline float truncatedChannel(float value) {
  float clamped = value > 0 ? (value < 1 ? value : 1) : 0;
  return static_cast<float>(static_cast<int>(clamped * 255.0f)) / 255.0f;
}

// Column-major 4x4 matrix for cameras and the renderer.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;      // with perspective divide
  Vec3 transformDirection(Vec3 d) const;  // ignores translation
  Mat4 inverse() const;
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace platform
