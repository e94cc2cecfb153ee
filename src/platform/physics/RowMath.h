#pragma once
// Vector arithmetic for the solver's own row setup and passes (ContactRows.cpp, SplitRows.cpp)
// that gives Bullet's scalar results to the bit: four lanes where the machine has them, Bullet's
// own vector operations elsewhere. Physics sources only.
#include <LinearMath/btVector3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail::row_math {

#if defined(__SSE2__)
// A vector in the first three lanes. Products and sums are lane-wise, so each lane computes
// exactly what Bullet's scalar code computes for that coordinate; a dot product adds x, y
// and z in Bullet's order.
struct V {
    __m128 m;
};

inline V Load(const btVector3& v) {
    return {_mm_loadu_ps(v.m_floats)};
}
inline void Store(btVector3& to, V v) {
    // The fourth float as Bullet's constructors leave it.
    _mm_storeu_ps(to.m_floats, _mm_and_ps(v.m, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))));
}
inline V Zero() {
    return {_mm_setzero_ps()};
}
inline V Add(V a, V b) {
    return {_mm_add_ps(a.m, b.m)};
}
inline V Sub(V a, V b) {
    return {_mm_sub_ps(a.m, b.m)};
}
inline V Mul(V a, V b) {
    return {_mm_mul_ps(a.m, b.m)};
}
inline V Scale(V a, btScalar s) {
    return {_mm_mul_ps(a.m, _mm_set1_ps(s))};
}
inline V Neg(V a) {
    return {_mm_xor_ps(a.m, _mm_set1_ps(-0.0f))};
}
inline btScalar Dot(V a, V b) {
    const __m128 p = _mm_mul_ps(a.m, b.m);
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}
// Lane by lane (a * b.yzx - a.yzx * b), rotated: each coordinate takes the same two
// products, subtracted in the same order, as Bullet's cross product.
inline V Cross(V a, V b) {
    const __m128 aYzx = _mm_shuffle_ps(a.m, a.m, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bYzx = _mm_shuffle_ps(b.m, b.m, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 t = _mm_sub_ps(_mm_mul_ps(a.m, bYzx), _mm_mul_ps(aYzx, b.m));
    return {_mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 0, 2, 1))};
}
// The correctly rounded square root, as sqrtf, without its error handling.
inline btScalar Sqrt(btScalar x) {
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)));
}
#else
// The plain build: Bullet's own vector operations.
struct V {
    btVector3 m;
};

inline V Load(const btVector3& v) {
    return {v};
}
inline void Store(btVector3& to, V v) {
    to = v.m;
}
inline V Zero() {
    return {btVector3(0, 0, 0)};
}
inline V Add(V a, V b) {
    return {a.m + b.m};
}
inline V Sub(V a, V b) {
    return {a.m - b.m};
}
inline V Mul(V a, V b) {
    return {a.m * b.m};
}
inline V Scale(V a, btScalar s) {
    return {a.m * s};
}
inline V Neg(V a) {
    return {-a.m};
}
inline btScalar Dot(V a, V b) {
    return a.m.dot(b.m);
}
inline V Cross(V a, V b) {
    return {a.m.cross(b.m)};
}
inline btScalar Sqrt(btScalar x) {
    return btSqrt(x);
}
#endif

}  // namespace engine::physics_detail::row_math
