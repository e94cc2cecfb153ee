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
inline V Splat(btScalar s) {
    return {_mm_set1_ps(s)};
}
inline V Set(btScalar x, btScalar y, btScalar z, btScalar w) {
    return {_mm_setr_ps(x, y, z, w)};
}
inline V Div(V a, V b) {
    return {_mm_div_ps(a.m, b.m)};
}
// s added to the first lane only.
inline V AddFirst(V a, btScalar s) {
    return {_mm_add_ss(a.m, _mm_set_ss(s))};
}
// The lanes whose flag is false set to zero.
template <bool k0, bool k1, bool k2, bool k3>
inline V Keep(V a) {
    return {
        _mm_and_ps(a.m, _mm_castsi128_ps(_mm_set_epi32(-int(k3), -int(k2), -int(k1), -int(k0))))};
}
template <int kLane>
inline btScalar Lane(V a) {
    return _mm_cvtss_f32(_mm_shuffle_ps(a.m, a.m, _MM_SHUFFLE(kLane, kLane, kLane, kLane)));
}
// Four dot products at once: lane i is Dot(ai, bi), summed in the same order (x + y, then z).
inline V Dots(V a0, V b0, V a1, V b1, V a2, V b2, V a3, V b3) {
    const __m128 p0 = _mm_mul_ps(a0.m, b0.m), p1 = _mm_mul_ps(a1.m, b1.m);
    const __m128 p2 = _mm_mul_ps(a2.m, b2.m), p3 = _mm_mul_ps(a3.m, b3.m);
    const __m128 xy01 = _mm_unpacklo_ps(p0, p1), xy23 = _mm_unpacklo_ps(p2, p3);
    const __m128 z01 = _mm_unpackhi_ps(p0, p1), z23 = _mm_unpackhi_ps(p2, p3);
    const __m128 x = _mm_movelh_ps(xy01, xy23), y = _mm_movehl_ps(xy23, xy01);
    return {_mm_add_ps(_mm_add_ps(x, y), _mm_movelh_ps(z01, z23))};
}
// Two dot products at once, in the first two lanes, summed as Dot sums.
inline V Dots2(V a0, V b0, V a1, V b1) {
    const __m128 p0 = _mm_mul_ps(a0.m, b0.m), p1 = _mm_mul_ps(a1.m, b1.m);
    const __m128 xy = _mm_unpacklo_ps(p0, p1);
    return {_mm_add_ps(_mm_add_ps(xy, _mm_movehl_ps(xy, xy)), _mm_unpackhi_ps(p0, p1))};
}
// Neighbouring lanes summed: (a0 + a1, a2 + a3, b0 + b1, b2 + b3).
inline V PairSums(V a, V b) {
    return {_mm_add_ps(_mm_shuffle_ps(a.m, b.m, _MM_SHUFFLE(2, 0, 2, 0)),
                       _mm_shuffle_ps(a.m, b.m, _MM_SHUFFLE(3, 1, 3, 1)))};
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
inline V Splat(btScalar s) {
    V v;
    v.m.m_floats[0] = v.m.m_floats[1] = v.m.m_floats[2] = v.m.m_floats[3] = s;
    return v;
}
inline V Set(btScalar x, btScalar y, btScalar z, btScalar w) {
    V v;
    v.m.m_floats[0] = x;
    v.m.m_floats[1] = y;
    v.m.m_floats[2] = z;
    v.m.m_floats[3] = w;
    return v;
}
inline V Div(V a, V b) {
    V v;
    for (int i = 0; i < 4; ++i) {
        v.m.m_floats[i] = a.m.m_floats[i] / b.m.m_floats[i];
    }
    return v;
}
inline V AddFirst(V a, btScalar s) {
    a.m.m_floats[0] += s;
    return a;
}
template <bool k0, bool k1, bool k2, bool k3>
inline V Keep(V a) {
    const bool keep[4] = {k0, k1, k2, k3};
    for (int i = 0; i < 4; ++i) {
        if (!keep[i]) {
            a.m.m_floats[i] = 0;
        }
    }
    return a;
}
template <int kLane>
inline btScalar Lane(V a) {
    return a.m.m_floats[kLane];
}
inline V Dots(V a0, V b0, V a1, V b1, V a2, V b2, V a3, V b3) {
    V v;
    v.m.m_floats[0] = a0.m.dot(b0.m);
    v.m.m_floats[1] = a1.m.dot(b1.m);
    v.m.m_floats[2] = a2.m.dot(b2.m);
    v.m.m_floats[3] = a3.m.dot(b3.m);
    return v;
}
inline V Dots2(V a0, V b0, V a1, V b1) {
    V v;
    v.m.m_floats[0] = a0.m.dot(b0.m);
    v.m.m_floats[1] = a1.m.dot(b1.m);
    v.m.m_floats[2] = v.m.m_floats[3] = 0;
    return v;
}
inline V PairSums(V a, V b) {
    V v;
    v.m.m_floats[0] = a.m.m_floats[0] + a.m.m_floats[1];
    v.m.m_floats[1] = a.m.m_floats[2] + a.m.m_floats[3];
    v.m.m_floats[2] = b.m.m_floats[0] + b.m.m_floats[1];
    v.m.m_floats[3] = b.m.m_floats[2] + b.m.m_floats[3];
    return v;
}
#endif

}  // namespace engine::physics_detail::row_math
