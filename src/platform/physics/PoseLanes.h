#pragma once
// Pose arithmetic of the pair work with SSE2 lanes: each lane does Bullet's scalar products and
// sums for its component in Bullet's order (SSE2 has no fused multiply-add), so the results
// are Bullet's to the bit, fourth lanes 0 as btVector3's constructor leaves them; the plain
// path is Bullet's own. PoseLanesTest holds them to Bullet's. Physics sources only.
#include <LinearMath/btTransform.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
// A pose's basis by columns, for a point moved a lane per component: lane i of
// ((c0 x + c1 y) + c2 z) + o is Bullet's row i dot (x, y, z) plus o[i], the same products and
// sums in the same order (SSE2 has no fused multiply-add), so the same floats.
struct PoseColumns {
    __m128 c0, c1, c2, o;
    explicit PoseColumns(const btTransform& t) {
        const btMatrix3x3& b = t.getBasis();
        c0 = _mm_setr_ps(b[0].x(), b[1].x(), b[2].x(), 0.0f);
        c1 = _mm_setr_ps(b[0].y(), b[1].y(), b[2].y(), 0.0f);
        c2 = _mm_setr_ps(b[0].z(), b[1].z(), b[2].z(), 0.0f);
        o = _mm_setr_ps(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), 0.0f);
    }
    // The moved point, its fourth lane 0 as btVector3's constructor leaves it.
    __m128 Apply(const btVector3& v) const {
        const __m128 x = _mm_set1_ps(v.x()), y = _mm_set1_ps(v.y()), z = _mm_set1_ps(v.z());
        const __m128 r = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z)), o);
        return _mm_and_ps(r, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)));
    }
};
#endif

// ta.inverseTimes(tb): b in a's frame.
inline btTransform RelativePose(const btTransform& ta, const btTransform& tb) {
#if defined(__SSE2__)
    // Bullet's transposeTimes and v * basis by rows: lane j of row i is
    // (a[0][i] b[0][j] + a[1][i] b[1][j]) + a[2][i] b[2][j], its own sums in its own order.
    const btMatrix3x3& a = ta.getBasis();
    const btMatrix3x3& b = tb.getBasis();
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 b0 = _mm_loadu_ps(&b[0][0]), b1 = _mm_loadu_ps(&b[1][0]),
                 b2 = _mm_loadu_ps(&b[2][0]);
    btTransform out;
    btMatrix3x3& basis = out.getBasis();
    for (int i = 0; i < 3; ++i) {
        const __m128 row = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(a[0][i]), b0), _mm_mul_ps(_mm_set1_ps(a[1][i]), b1)),
            _mm_mul_ps(_mm_set1_ps(a[2][i]), b2));
        _mm_storeu_ps(&basis[i][0], _mm_and_ps(row, xyz));
    }
    const btVector3 v = tb.getOrigin() - ta.getOrigin();
    const __m128 origin =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&a[0][0]), _mm_set1_ps(v.x())),
                              _mm_mul_ps(_mm_loadu_ps(&a[1][0]), _mm_set1_ps(v.y()))),
                   _mm_mul_ps(_mm_loadu_ps(&a[2][0]), _mm_set1_ps(v.z())));
    _mm_storeu_ps(&out.getOrigin()[0], _mm_and_ps(origin, xyz));
    return out;
#else
    return ta.inverseTimes(tb);
#endif
}

// The sum over k of column k of r0 dot column k of r1, each dot and the sum in Bullet's order.
inline btScalar TraceOfProduct(const btMatrix3x3& r0, const btMatrix3x3& r1) {
#if defined(__SSE2__)
    __m128 s = _mm_mul_ps(_mm_loadu_ps(&r0[0][0]), _mm_loadu_ps(&r1[0][0]));
    s = _mm_add_ps(s, _mm_mul_ps(_mm_loadu_ps(&r0[1][0]), _mm_loadu_ps(&r1[1][0])));
    s = _mm_add_ps(s, _mm_mul_ps(_mm_loadu_ps(&r0[2][0]), _mm_loadu_ps(&r1[2][0])));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, s);
    btScalar trace = 0;
    for (int k = 0; k < 3; ++k) {
        trace += lanes[k];
    }
    return trace;
#else
    btScalar trace = 0;
    for (int k = 0; k < 3; ++k) {
        trace += r0.getColumn(k).dot(r1.getColumn(k));
    }
    return trace;
#endif
}

// t.invXform(p): p in t's frame, Bullet's basis.transpose() * (p - origin).
inline btVector3 InFrame(const btTransform& t, const btVector3& p) {
#if defined(__SSE2__)
    // Lane j is (b[0][j] vx + b[1][j] vy) + b[2][j] vz: row j of the transpose dotted with v in
    // Bullet's order.
    const btVector3 v = p - t.getOrigin();
    const btMatrix3x3& b = t.getBasis();
    const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&b[0][0]), _mm_set1_ps(v.x())),
                                           _mm_mul_ps(_mm_loadu_ps(&b[1][0]), _mm_set1_ps(v.y()))),
                                _mm_mul_ps(_mm_loadu_ps(&b[2][0]), _mm_set1_ps(v.z())));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, r);
    return btVector3(lanes[0], lanes[1], lanes[2]);
#else
    return t.invXform(p);
#endif
}

}  // namespace engine::physics_detail
