#pragma once
// 4x4 matrix, column-major: m[col * 4 + row]. Points are columns (M * p).
#include <string>

#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector4.h"

struct Matrix4x4 {
  float m[16] = {0};

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
  }

  /// Element at (row, col).
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  /// Checked column-major element access.
  float& operator[](int index);
  float operator[](int index) const;
  float Get(int row, int col) const;
  void Set(int row, int col, float v);

  Vector4 GetColumn(int col) const;
  void SetColumn(int col, Vector4 v);
  Vector4 GetRow(int row) const;
  void SetRow(int row, Vector4 v);

  /// Translation, then rotation, then scale applied to a point: T * R * S.
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  void SetTRS(Vector3 pos, Quaternion rot, Vector3 scale) { *this = TRS(pos, rot, scale); }
  static Matrix4x4 Scale(Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion q);
  /// Object-to-world matrix of something at from looking at to.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  /// OpenGL-style projection: takes a view space whose camera looks down -z (the world-to-
  /// camera matrix flips z of the left-handed world) to clip space with z in [-1, 1].
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  Vector3 MultiplyPoint(Vector3 p) const;     // with the divide by w
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine: bottom row ignored
  Vector3 MultiplyVector(Vector3 v) const;    // 3x3 part only
  Matrix4x4 inverse() const;                  // zero matrix when singular
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  /// Rotation of the 3x3 part (scale removed); assumes no shear.
  Quaternion rotation() const;
  /// Lengths of the basis columns.
  Vector3 lossyScale() const;
  std::string ToString() const;

  static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Exact, element by element.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
