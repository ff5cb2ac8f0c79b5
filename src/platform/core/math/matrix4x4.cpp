/*
 * Builds 4x4 transforms, applies them to points and vectors, and inverts or takes them apart
 * again. Vectors are columns on the right, so in a * b the matrix b acts first. TRS puts the
 * images of the x, y and z axes in m[0..2], m[4..6] and m[8..10] and the translation in m[12..14];
 * lossyScale and rotation read the same slots, so a change of layout must cover all of them.
 * Element access comes in a checked form, Get, Set and the index operator, which throw IndexError,
 * and the direct (row, col) form used in the arithmetic.
 */
#include "platform/core/math/matrix4x4.h"

#include <cmath>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/math/mathf.h"

float& Matrix4x4::operator[](int index) {
  if (index < 0 || index >= 16)
    throw IndexError("Invalid matrix index " + std::to_string(index) + "!");
  return m[index];
}
// Reuses the range check of the non-const form; the cast is only used to read.
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

float Matrix4x4::Get(int row, int col) const {
  if (row < 0 || row > 3 || col < 0 || col > 3)
    throw IndexError("Invalid matrix element (" + std::to_string(row) + ", " + std::to_string(col) +
                     ")!");
  return (*this)(row, col);
}
void Matrix4x4::Set(int row, int col, float v) {
  // Called for its range check alone, so a bad index throws before anything is written.
  Get(row, col);
  (*this)(row, col) = v;
}

Vector4 Matrix4x4::GetColumn(int col) const {
  return {Get(0, col), Get(1, col), Get(2, col), Get(3, col)};
}
void Matrix4x4::SetColumn(int col, Vector4 v) {
  // A bad column throws on the first element, so the matrix is not left half changed.
  for (int r = 0; r < 4; ++r) Set(r, col, v[r]);
}
Vector4 Matrix4x4::GetRow(int row) const {
  return {Get(row, 0), Get(row, 1), Get(row, 2), Get(row, 3)};
}
void Matrix4x4::SetRow(int row, Vector4 v) {
  for (int c = 0; c < 4; ++c) Set(row, c, v[c]);
}

// Scale acts first, then rotation, then translation, because each column is a scaled axis after
// rotation. With no rotation, scale (2, 3, 4) and pos (5, 6, 7), the point (1, 1, 1) goes to (7,
// 9, 11).
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  Matrix4x4 r;
  Vector3 cx = rot * Vector3{scale.x, 0, 0};
  Vector3 cy = rot * Vector3{0, scale.y, 0};
  Vector3 cz = rot * Vector3{0, 0, scale.z};
  r.m[0] = cx.x, r.m[1] = cx.y, r.m[2] = cx.z;
  r.m[4] = cy.x, r.m[5] = cy.y, r.m[6] = cy.z;
  r.m[8] = cz.x, r.m[9] = cz.y, r.m[10] = cz.z;
  r.m[12] = pos.x, r.m[13] = pos.y, r.m[14] = pos.z, r.m[15] = 1;
  return r;
}
Matrix4x4 Matrix4x4::Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
Matrix4x4 Matrix4x4::Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
// Places something at from, turned towards to. This maps local space outwards; a camera's view
// matrix is the inverse of such a transform.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives a larger
  // factor.
  float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // The view looks down negative z. After the divide by w, z = -zNear lands on -1 and z = -zFar on
  // 1. The two planes must differ, and aspect must not be zero.
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Makes w equal to -z, which is what shrinks distant points.
  r(3, 2) = -1.0f;
  return r;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1 and z = -f to 1. Opposite sides must
// differ, or the divisions are by zero. The bottom row stays that of the identity, so w remains 1.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r = identity();
  r(0, 0) = 2.0f / (rt - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = -2.0f / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
  // A point with w = 0 has no finite image; its coordinates are returned undivided.
  float w = v.w != 0 ? 1.0f / v.w : 1.0f;
  return {v.x * w, v.y * w, v.z * w};
}
// Skips the bottom row and the divide. It agrees with MultiplyPoint when that row is (0, 0, 0, 1),
// as for an affine transform, but not for a perspective matrix.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}
// Leaves out the translation, as suits directions and offsets. Scale still applies, so the length
// may change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {
// Cofactor expansion in double: the inverse of a scene's composed matrices stays accurate.
void Cofactors(const float* s, double* inv, double& det) {
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = s[i];
  // inv receives the adjugate, the cofactors already transposed, so the caller only has to divide
  // by det. The same formulas serve row or column storage, because the inverse of a transpose is
  // the transpose of the inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first four stored elements, reusing cofactors computed above; these lines
  // must therefore come last.
  det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}
}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  double inv[16], det;
  Cofactors(m, inv, det);
  Matrix4x4 r;
  // A singular matrix, or one whose determinant is infinite or NaN, yields a default-constructed
  // matrix instead of an exception. Only an exact zero counts as singular, so a tiny determinant
  // is still divided by.
  if (det == 0 || !std::isfinite(det)) return r;
  // The division is done in double and narrowed once at the end.
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
  return r;
}

float Matrix4x4::determinant() const {
  double inv[16], det;
  Cofactors(m, inv, det);
  return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::transpose() const {
  // A separate result is needed: writing in place would overwrite elements not yet read.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

// The comparison is exact, so a matrix times its inverse may fail this through rounding.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::lossyScale() const {
  // Lengths carry no sign, so a scale of (-2, 1, 1) reads back as (2, 1, 1).
  return {Vector3{m[0], m[1], m[2]}.magnitude(), Vector3{m[4], m[5], m[6]}.magnitude(),
          Vector3{m[8], m[9], m[10]}.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
  // Only the z and y axes are used, as forward and up; a mirrored x axis does not show in the
  // result.
  Vector3 f{m[8], m[9], m[10]}, u{m[4], m[5], m[6]};
  return Quaternion::LookRotation(f, u);
}

std::string Matrix4x4::ToString() const {
  std::string out;
  for (int row = 0; row < 4; ++row) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", (*this)(row, 0), (*this)(row, 1),
                  (*this)(row, 2), (*this)(row, 3));
    out += buf;
  }
  return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // Collected in a separate matrix, so a = a * b reads the old elements throughout.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
      r(row, col) = s;
    }
  return r;
}

// Uses all four rows and does not divide by w; MultiplyPoint does that for points.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  // Exact, element by element: 0 equals -0, and a matrix holding a NaN is not equal even to
  // itself.
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}
