/*
 * Implements the vector, quaternion and matrix operations that are too long for the header.
 * Rotations are built from axes, Euler angles or directions, combined as unit quaternions, and
 * turned into column-major matrices by trs. Degrees are converted to radians only around the
 * trigonometric calls. Products apply their right-hand factor first, for quaternions and matrices
 * alike, and eulerAngles relies on the order that euler multiplies in. Degenerate input, such as a
 * zero-length direction or a singular matrix, mostly yields a fixed fallback and no error.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace platform {

float angleBetween(Vec3 a, Vec3 b) {
  float la = a.length(), lb = b.length();
  if (la < kEpsilon || lb < kEpsilon) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
  // the clamp.
  return std::acos(clamp(dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

// Lands exactly on the target once it is within maxDelta, so it cannot overshoot: 0 towards 10 by
// 3 gives 3, and 9 towards 10 by 3 gives 10.
float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float deltaAngle(float from, float to) {
  // fmod keeps the sign of its input, so both ends need folding: from 350 to 10 gives -340, which
  // becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  // The rightmost factor acts first. Changing this order also requires new formulas in
  // eulerAngles.
  return axisAngle(Vec3::up(), d.y) * axisAngle(Vec3::right(), d.x) * axisAngle(Vec3::forward(), d.z);
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < kEpsilon) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Shorter equivalent of q * v * inverse(q). It holds only for unit quaternions; another length
// would distort the vector.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Values a rounding error below a full turn snap to 0, so a tiny negative angle does not come
  // out as nearly 360.
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of R = Ry * Rx * Rz.
  float sinX = clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float ex, ey, ez;
  // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis and cannot be
  // told apart. The whole turn is then given to yaw and roll is set to 0. The threshold takes in
  // pitches within about 0.8 degrees of vertical.
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.lengthSquared() < kEpsilon) return identity();
  Vec3 r = cross(up, f).normalized();
  // A forward parallel to up leaves no sideways direction, so the world forward axis stands in for
  // up, as when looking straight up with the default up.
  if (r.lengthSquared() < kEpsilon) r = cross(Vec3::forward(), f).normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f.
  float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch solves for a component that is safely large, with s equal to four times it, so the
  // divisions avoid a value near zero. For unrotated axes the trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = dot(a, b);
  if (d > 1.0f - kEpsilon) return identity();
  // Opposite directions have a zero cross product, so a half turn about some perpendicular axis is
  // used. The right axis supplies it unless a lies along that axis, in which case up does.
  if (d < -1.0f + kEpsilon) {
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.lengthSquared() < kEpsilon) axis = cross(Vec3::up(), a);
    return axisAngle(axis, 180.0f);
  }
  Vec3 c = cross(a, b);
  // Normalising (sin, 1 + cos) of the full angle gives the half-angle form without trigonometry:
  // at 90 degrees both parts are 1 and become 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negation are the same rotation; flipping one makes the blend take the
  // shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches zero, so a normalised linear blend replaces
  // the division by it.
  if (d > 0.9995f) {
    return Quat{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)}.normalized();
  }
  float theta = std::acos(d);
  float sa = std::sin((1 - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float angleBetween(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the min below keeps acos within its domain.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  // Each axis is scaled before it is rotated, so a point is scaled, then rotated, then translated.
  Vec3 r = q * Vec3{s.x, 0, 0}, u = q * Vec3{0, s.y, 0}, f = q * Vec3{0, 0, s.z};
  Mat4 out;
  float cols[16] = {r.x, r.y, r.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, t.x, t.y, t.z, 1};
  std::copy(cols, cols + 16, out.m);
  return out;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  Mat4 out;
  float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
  // A new Mat4 is the identity, so the diagonal must be cleared as well.
  std::fill(out.m, out.m + 16, 0.0f);
  // Left-handed view space (+z forward) mapped to GL clip space.
  out.at(0, 0) = t / aspect;
  out.at(1, 1) = t;
  // These two terms map the near plane to -1 and the far plane to 1 after the divide. With n = 1
  // and f = 3 they are 2 and -3: z = 1 gives -1, and z = 3 gives 3 / 3 = 1.
  out.at(2, 2) = (f + n) / (f - n);
  out.at(2, 3) = -2.0f * f * n / (f - n);
  out.at(3, 2) = 1.0f;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
      out.at(r, c) = s;
    }
  return out;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Keeps the divide finite for points on the camera plane, where w is zero.
  if (std::fabs(w) < kEpsilon) w = kEpsilon;
  return {x / w, y / w, z / w};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting.
  float a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = at(r, c);
      a[r][c + 4] = r == c ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // A singular matrix yields the identity, which callers cannot tell from a real result.
    if (std::fabs(a[pivot][c]) < 1e-12f) return Mat4{};
    for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    float inv = 1.0f / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= inv;
    // Clearing the column above and below the pivot leaves the inverse in the right half without
    // back-substitution.
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      float f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][c + 4];
  return out;
}

}  // namespace platform
