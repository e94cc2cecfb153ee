#include "platform/physics/RowBatches.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "platform/physics/CpuFeatures.h"
// x86 builds also carry a pass for machines with AVX, chosen when the game runs.
#if PUSHER_ROWS_AVX
#include <immintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
namespace {

// A row may join one of the last this many batches made; older ones stay as they are.
constexpr int kWindow = 64;
// A row joins a batch at least this many after the last one with a row of its bodies, so that
// a pass can start a batch before the one just before it is done (a body's velocity change
// goes from one batch's store to the next batch's load and sums). The pile's rows come a
// manifold at a time, each point meeting the same two bodies: at 1, four points filled four
// batches in a row and every batch waited on the one before. bench_row_passes, 1010 rows, 8
// passes: 48-49 us against 56 (batches 97 % full against 98 % on the heavy field); at 3 no
// better, at 4 the batches emptied.
constexpr int kGap = 2;

bool IsZero(const btVector3& v) {
    return v.x() == 0 && v.y() == 0 && v.z() == 0;
}

bool Moves(const btSolverBody& body) {
    if (!body.m_originalBody) {
        return false;
    }
    const btMatrix3x3& inertia = body.m_originalBody->getInvInertiaTensorWorld();
    return !(IsZero(body.m_invMass) && IsZero(inertia[0]) && IsZero(inertia[1]) &&
             IsZero(inertia[2]));
}

// Unaligned: Bullet's rows and bodies need not sit on 16 bytes.
inline __m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The four rows' velocity errors along their normals, from their bodies' velocity changes so
// far, summed as the single row does it (x + z, then y plus a zero fourth float), so that
// each lane is that row to the bit; the bodies' fourth floats are never summed.
inline __m128 SumRows(__m128 d0, __m128 d1, __m128 d2, __m128 d3) {
    _MM_TRANSPOSE4_PS(d0, d1, d2, d3);
    return _mm_add_ps(_mm_add_ps(d0, d2), _mm_add_ps(d1, _mm_setzero_ps()));
}

template <class Batch>
inline __m128 RowVelocities(const Batch& b) {
    __m128 d[4];
    for (int l = 0; l < 4; ++l) {
        const float* a = b.body1[l]->m_floats;
        const float* c = b.body2[l]->m_floats;
        __m128 s = _mm_mul_ps(_mm_load_ps(b.side1[l]), _mm_loadu_ps(a));
        s = _mm_add_ps(s, _mm_mul_ps(_mm_load_ps(b.side1[l] + 4), _mm_loadu_ps(a + 4)));
        s = _mm_add_ps(s, _mm_mul_ps(_mm_load_ps(b.side2[l]), _mm_loadu_ps(c)));
        d[l] = _mm_add_ps(s, _mm_mul_ps(_mm_load_ps(b.side2[l] + 4), _mm_loadu_ps(c + 4)));
    }
    return SumRows(d[0], d[1], d[2], d[3]);
}

inline void Apply(btVector3* body, const float* response, __m128 j) {
    float* v = body->m_floats;
    _mm_storeu_ps(v, _mm_add_ps(_mm_loadu_ps(v), _mm_mul_ps(_mm_load_ps(response), j)));
    _mm_storeu_ps(v + 4, _mm_add_ps(_mm_loadu_ps(v + 4), _mm_mul_ps(_mm_load_ps(response + 4), j)));
}

template <int kLane>
inline __m128 Broadcast(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
}

// The residual keeps the largest squared change over a row's diagonal.
template <class Batch>
inline void Residual(const Batch& b, __m128 change, __m128& residual) {
    const __m128 r = _mm_mul_ps(change, _mm_load_ps(b.diag));
    residual = _mm_max_ps(residual, _mm_mul_ps(r, r));
}

// Every lane's change of impulse goes to its two bodies.
template <class Batch>
inline void ApplyRows(Batch& b, __m128 change) {
    const __m128 j[4] = {Broadcast<0>(change), Broadcast<1>(change), Broadcast<2>(change),
                         Broadcast<3>(change)};
    for (int l = 0; l < 4; ++l) {
        Apply(b.body1[l], b.response1[l], j[l]);
        Apply(b.body2[l], b.response2[l], j[l]);
    }
}

// Contact rows: over-relaxed, clamped below only (there the impulse becomes the limit).
// Returns the change of impulse.
template <class Batch>
[[gnu::always_inline]] inline __m128 ContactChange(Batch& b, __m128 relax, __m128 velocity) {
    const __m128 before = _mm_load_ps(b.applied);
    const __m128 delta = _mm_mul_ps(
        relax, _mm_sub_ps(_mm_sub_ps(_mm_load_ps(b.rhs), _mm_mul_ps(before, _mm_load_ps(b.cfm))),
                          _mm_mul_ps(velocity, _mm_load_ps(b.diagInv))));
    const __m128 sum = _mm_add_ps(before, delta);
    const __m128 lower = _mm_load_ps(b.lower);
    const __m128 below = _mm_cmplt_ps(sum, lower);
    _mm_store_ps(b.applied, Select(below, lower, sum));
    return Select(below, _mm_sub_ps(lower, before), delta);
}

// Friction rows are limited by their contact's impulse, and rest while it is none.
template <class Batch>
[[gnu::always_inline]] inline __m128 FrictionChange(Batch& b, __m128 velocity) {
    const __m128 normal = _mm_set_ps(*b.normal[3], *b.normal[2], *b.normal[1], *b.normal[0]);
    const __m128 pressed = _mm_cmpgt_ps(normal, _mm_setzero_ps());
    const __m128 upper = _mm_mul_ps(_mm_load_ps(b.lower), normal);
    const __m128 lower = _mm_xor_ps(upper, _mm_set1_ps(-0.0f));
    const __m128 before = _mm_load_ps(b.applied);
    const __m128 delta =
        _mm_sub_ps(_mm_sub_ps(_mm_load_ps(b.rhs), _mm_mul_ps(before, _mm_load_ps(b.cfm))),
                   _mm_mul_ps(velocity, _mm_load_ps(b.diagInv)));
    const __m128 sum = _mm_add_ps(before, delta);
    const __m128 below = _mm_cmplt_ps(sum, lower);
    const __m128 above = _mm_andnot_ps(below, _mm_cmpgt_ps(sum, upper));
    const __m128 clamped = Select(below, lower, upper);
    const __m128 limited = _mm_or_ps(below, above);
    const __m128 impulse = Select(limited, clamped, sum);
    _mm_store_ps(b.applied, Select(pressed, impulse, before));
    return _mm_and_ps(pressed, Select(limited, _mm_sub_ps(clamped, before), delta));
}

inline float Largest(__m128 residual) {
    const __m128 pairs = _mm_max_ps(residual, _mm_movehl_ps(residual, residual));
    return _mm_cvtss_f32(_mm_max_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

template <class Batch>
float PassSse(Batch* contacts, int numContacts, Batch* frictions, int numFrictions,
              float relaxation) {
    const __m128 relax = _mm_set1_ps(relaxation);
    __m128 residual = _mm_setzero_ps();
    for (int n = 0; n < numContacts; ++n) {
        Batch& b = contacts[n];
        const __m128 change = ContactChange(b, relax, RowVelocities(b));
        Residual(b, change, residual);
        ApplyRows(b, change);
    }
    for (int n = 0; n < numFrictions; ++n) {
        Batch& b = frictions[n];
        const __m128 change = FrictionChange(b, RowVelocities(b));
        Residual(b, change, residual);
        ApplyRows(b, change);
    }
    return Largest(residual);
}

#if PUSHER_ROWS_AVX
// The same pass with a body's two vectors (linear and angular velocity change, side by side in
// Bullet's solver body) in one register: the same products and sums in the same order. The
// bodies' addresses are held in locals: the stores could alias the batch, so the compiler
// would read them again.
struct Bodies {
    float* one[4];
    float* two[4];
};

template <class Batch>
[[gnu::target("avx")]] inline __m128 RowVelocitiesAvx(const Batch& b, const Bodies& at) {
    __m128 d[4];
    for (int l = 0; l < 4; ++l) {
        const __m256 p1 = _mm256_mul_ps(_mm256_load_ps(b.side1[l]), _mm256_loadu_ps(at.one[l]));
        const __m256 p2 = _mm256_mul_ps(_mm256_load_ps(b.side2[l]), _mm256_loadu_ps(at.two[l]));
        __m128 s = _mm_add_ps(_mm256_castps256_ps128(p1), _mm256_extractf128_ps(p1, 1));
        s = _mm_add_ps(s, _mm256_castps256_ps128(p2));
        d[l] = _mm_add_ps(s, _mm256_extractf128_ps(p2, 1));
    }
    return SumRows(d[0], d[1], d[2], d[3]);
}

[[gnu::target("avx")]] inline void ApplyAvx(float* v, const float* response, __m256 j) {
    _mm256_storeu_ps(v,
                     _mm256_add_ps(_mm256_loadu_ps(v), _mm256_mul_ps(_mm256_load_ps(response), j)));
}

template <class Batch>
[[gnu::target("avx")]] inline void ApplyRowsAvx(const Batch& b, const Bodies& at, __m128 change) {
    const __m256 both = _mm256_insertf128_ps(_mm256_castps128_ps256(change), change, 1);
    const __m256 j[4] = {_mm256_permute_ps(both, 0x00), _mm256_permute_ps(both, 0x55),
                         _mm256_permute_ps(both, 0xaa), _mm256_permute_ps(both, 0xff)};
    for (int l = 0; l < 4; ++l) {
        ApplyAvx(at.one[l], b.response1[l], j[l]);
        ApplyAvx(at.two[l], b.response2[l], j[l]);
    }
}

template <class Batch>
[[gnu::target("avx")]] inline Bodies BodiesOf(const Batch& b) {
    Bodies at;
    for (int l = 0; l < 4; ++l) {
        at.one[l] = b.body1[l]->m_floats;
        at.two[l] = b.body2[l]->m_floats;
    }
    return at;
}

template <class Batch>
[[gnu::target("avx")]] float PassAvx(Batch* contacts, int numContacts, Batch* frictions,
                                     int numFrictions, float relaxation) {
    const __m128 relax = _mm_set1_ps(relaxation);
    __m128 residual = _mm_setzero_ps();
    for (int n = 0; n < numContacts; ++n) {
        Batch& b = contacts[n];
        const Bodies at = BodiesOf(b);
        const __m128 change = ContactChange(b, relax, RowVelocitiesAvx(b, at));
        Residual(b, change, residual);
        ApplyRowsAvx(b, at, change);
    }
    for (int n = 0; n < numFrictions; ++n) {
        Batch& b = frictions[n];
        const Bodies at = BodiesOf(b);
        const __m128 change = FrictionChange(b, RowVelocitiesAvx(b, at));
        Residual(b, change, residual);
        ApplyRowsAvx(b, at, change);
    }
    return Largest(residual);
}
#endif

}  // namespace

void RowBatches::Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& contacts,
                       const btAlignedObjectArray<int>& contactOrder, btConstraintArray& frictions,
                       const btAlignedObjectArray<int>& frictionOrder) {
    const int numBodies = bodies.size();
    m_Moves.resize(numBodies);
    for (int i = 0; i < numBodies; ++i) {
        m_Moves[i] = Moves(bodies[i]) ? 1 : 0;
    }
    m_Still[0].setZero();
    m_Still[1].setZero();
    Colour<false>(bodies, contacts, contactOrder, m_Contacts);
    Colour<true>(bodies, frictions, frictionOrder, m_Frictions);
    m_Active = true;
}

// Row is the row's place in its pool; impulse and contactImpulse, per row of the pool and of the
// contact pool, take and give their lane's impulse.
template <bool kFriction>
[[gnu::always_inline]] inline void RowBatches::Write(btSolverBody* bodies, btSolverConstraint& c,
                                                     int row, bool movesA, bool movesB,
                                                     Batch& batch, int lane, float** impulse,
                                                     float* const* contactImpulse) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const auto put = [xyz](float* out, __m128 v) { _mm_store_ps(out, _mm_and_ps(v, xyz)); };
    const __m128 n1 = Load(c.m_contactNormal1), n2 = Load(c.m_contactNormal2);
    put(batch.side1[lane], n1);
    put(batch.side1[lane] + 4, Load(c.m_relpos1CrossNormal));
    put(batch.side2[lane], n2);
    put(batch.side2[lane] + 4, Load(c.m_relpos2CrossNormal));
    // A still body takes nothing; its lanes read and write the still vectors.
    if (movesA) {
        btSolverBody& a = bodies[c.m_solverBodyIdA];
        batch.body1[lane] = &a.m_deltaLinearVelocity;
        put(batch.response1[lane],
            _mm_mul_ps(_mm_mul_ps(n1, Load(a.m_invMass)), Load(a.m_linearFactor)));
        put(batch.response1[lane] + 4,
            _mm_mul_ps(Load(c.m_angularComponentA), Load(a.m_angularFactor)));
    } else {
        batch.body1[lane] = m_Still;
        put(batch.response1[lane], _mm_setzero_ps());
        put(batch.response1[lane] + 4, _mm_setzero_ps());
    }
    if (movesB) {
        btSolverBody& b = bodies[c.m_solverBodyIdB];
        batch.body2[lane] = &b.m_deltaLinearVelocity;
        put(batch.response2[lane],
            _mm_mul_ps(_mm_mul_ps(n2, Load(b.m_invMass)), Load(b.m_linearFactor)));
        put(batch.response2[lane] + 4,
            _mm_mul_ps(Load(c.m_angularComponentB), Load(b.m_angularFactor)));
    } else {
        batch.body2[lane] = m_Still;
        put(batch.response2[lane], _mm_setzero_ps());
        put(batch.response2[lane] + 4, _mm_setzero_ps());
    }
    batch.rhs[lane] = c.m_rhs;
    batch.cfm[lane] = c.m_cfm;
    batch.diagInv[lane] = c.m_jacDiagABInv;
    batch.diag[lane] = btScalar(1) / c.m_jacDiagABInv;
    batch.applied[lane] = c.m_appliedImpulse;
    impulse[row] = &batch.applied[lane];
    if constexpr (kFriction) {
        batch.lower[lane] = c.m_friction;
        batch.normal[lane] = contactImpulse[c.m_frictionIndex];
    } else {
        batch.lower[lane] = c.m_lowerLimit;
        batch.normal[lane] = &m_Zero;
    }
}

// An empty lane changes nothing: no target, a unit diagonal, still bodies, and (for friction)
// a contact impulse that is always zero.
void RowBatches::Empty(Batch& batch, int lane) {
    for (float(*v)[8] : {batch.side1, batch.side2, batch.response1, batch.response2}) {
        _mm_store_ps(v[lane], _mm_setzero_ps());
        _mm_store_ps(v[lane] + 4, _mm_setzero_ps());
    }
    batch.rhs[lane] = 0.0f;
    batch.cfm[lane] = 0.0f;
    batch.diagInv[lane] = 1.0f;
    batch.diag[lane] = 1.0f;
    batch.lower[lane] = 0.0f;
    batch.applied[lane] = 0.0f;
    batch.body1[lane] = m_Still;
    batch.body2[lane] = m_Still;
    batch.normal[lane] = &m_Zero;
}

// Greedy, in the rows' order: a row joins the oldest open batch made kGap or more after every
// batch that holds an earlier row of its moving bodies, or opens one. Every body then meets its
// rows in their order, so the pass gives what the rows one by one give, to the bit (a row reads and
// changes only its two bodies; still bodies never change): the contacts against still bodies
// stay last for their bodies, and the friction rows come after their contacts.
// What the loop reads sits in locals: the batches' vector stores could alias anything.
template <bool kFriction>
void RowBatches::Colour(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& pool,
                        const btAlignedObjectArray<int>& order, Batches& out) {
    out.count = 0;
    out.pool = pool.size() > 0 ? &pool[0] : nullptr;
    out.order = order.size() > 0 ? &order[0] : nullptr;
    out.rows = order.size();
    if (out.impulse.size() < static_cast<std::size_t>(pool.size())) {
        out.impulse.resize(pool.size());
    }
    // Room for a batch a row, made before any lane is taken: the contact lanes' addresses are
    // kept for the friction rows.
    const std::size_t most = order.size();
    if (out.batches.size() < most) {
        out.batches.resize(most);
        out.lanes.resize(most);
    }
    // Still bodies share the last entry, which is reset after every row: they order nothing.
    const int numBodies = static_cast<int>(m_Moves.size());
    m_LastBatch.assign(numBodies + 1, -1);
    int* last = m_LastBatch.data();
    const char* moves = m_Moves.data();
    unsigned char* lanes = out.lanes.data();
    Batch* batches = out.batches.data();
    btSolverBody* bodyData = bodies.size() > 0 ? &bodies[0] : nullptr;
    btSolverConstraint* rows = out.pool;
    const int* rowOrder = order.size() > 0 ? &order[0] : nullptr;
    const int numRows = order.size();
    float** impulse = out.impulse.data();
    float* const* contactImpulse = m_Contacts.impulse.data();
    int count = 0;
    // Bit i: batch count - kWindow + i takes rows (the newest is the top bit).
    std::uint64_t open = 0;
    for (int j = 0; j < numRows; ++j) {
        const int row = rowOrder[j];
        btSolverConstraint& c = rows[row];
        const bool movesA = moves[c.m_solverBodyIdA], movesB = moves[c.m_solverBodyIdB];
        const int a = movesA ? c.m_solverBodyIdA : numBodies;
        const int b = movesB ? c.m_solverBodyIdB : numBodies;
        const int latest = std::max(last[a], last[b]);
        // The bit of the first batch the row may join.
        const int from = (latest < 0 ? 0 : latest + kGap) - (count - kWindow);
        std::uint64_t fits = open;
        if (from >= kWindow) {
            fits = 0;
        } else if (from > 0) {
            fits &= ~std::uint64_t(0) << from;
        }
        int bit = kWindow - 1;
        if (fits) {
            bit = __builtin_ctzll(fits);
        } else {
            open = open >> 1 | std::uint64_t(1) << bit;
            lanes[count++] = 0;
        }
        const int n = count - kWindow + bit;
        const int lane = lanes[n]++;
        Write<kFriction>(bodyData, c, row, movesA, movesB, batches[n], lane, impulse,
                         contactImpulse);
        last[a] = n;
        last[b] = n;
        last[numBodies] = -1;
        if (lane == 3) {
            open &= ~(std::uint64_t(1) << bit);
        }
    }
    out.count = count;
    for (int n = 0; n < out.count; ++n) {
        for (int lane = out.lanes[n]; lane < 4; ++lane) {
            Empty(out.batches[n], lane);
        }
    }
}

btScalar RowBatches::Solve(btScalar relaxation) {
    // A row that blew up could have left something in the still body's vectors.
    m_Still[0].setZero();
    m_Still[1].setZero();
    Batch* contacts = m_Contacts.batches.data();
    Batch* frictions = m_Frictions.batches.data();
#if PUSHER_ROWS_AVX
    if (m_Avx) {
        return PassAvx(contacts, m_Contacts.count, frictions, m_Frictions.count, relaxation);
    }
#endif
    return PassSse(contacts, m_Contacts.count, frictions, m_Frictions.count, relaxation);
}

void RowBatches::Finish() {
    for (Batches* kind : {&m_Contacts, &m_Frictions}) {
        for (int j = 0; j < kind->rows; ++j) {
            const int row = kind->order[j];
            kind->pool[row].m_appliedImpulse = *kind->impulse[row];
        }
    }
    m_Active = false;
}

std::vector<int> RowBatches::Batches::Order() const {
    std::vector<int> placed(static_cast<std::size_t>(count) * 4, -1);
    const char* first = reinterpret_cast<const char*>(batches.data());
    for (int j = 0; j < rows; ++j) {
        const float* at = impulse[order[j]];
        const std::size_t n = (reinterpret_cast<const char*>(at) - first) / sizeof(Batch);
        placed[n * 4 + (at - batches[n].applied)] = order[j];
    }
    return placed;
}

#endif

// Outside the SSE2 part: every build asks (the answer is no where there is no AVX pass).
bool RowBatches::AvxAvailable() {
    return CpuHasAvx();
}

}  // namespace engine::physics_detail
