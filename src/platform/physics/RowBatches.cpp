#include "platform/physics/RowBatches.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
namespace {

// A row may join one of the last this many batches made; older ones stay as they are.
constexpr int kWindow = 64;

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
inline __m128 RowVelocities(const float (*normal1)[4], const float (*cross1)[4],
                            const float (*normal2)[4], const float (*cross2)[4],
                            btVector3* const* body1, btVector3* const* body2) {
    __m128 d[4];
    for (int l = 0; l < 4; ++l) {
        const float* a = body1[l]->m_floats;
        const float* b = body2[l]->m_floats;
        __m128 s = _mm_mul_ps(_mm_load_ps(normal1[l]), _mm_loadu_ps(a));
        s = _mm_add_ps(s, _mm_mul_ps(_mm_load_ps(cross1[l]), _mm_loadu_ps(a + 4)));
        s = _mm_add_ps(s, _mm_mul_ps(_mm_load_ps(normal2[l]), _mm_loadu_ps(b)));
        d[l] = _mm_add_ps(s, _mm_mul_ps(_mm_load_ps(cross2[l]), _mm_loadu_ps(b + 4)));
    }
    _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
    return _mm_add_ps(_mm_add_ps(d[0], d[2]), _mm_add_ps(d[1], _mm_setzero_ps()));
}

inline void Apply(btVector3* body, const float* linear, const float* angular, __m128 j) {
    float* v = body->m_floats;
    _mm_storeu_ps(v, _mm_add_ps(_mm_loadu_ps(v), _mm_mul_ps(_mm_load_ps(linear), j)));
    _mm_storeu_ps(v + 4, _mm_add_ps(_mm_loadu_ps(v + 4), _mm_mul_ps(_mm_load_ps(angular), j)));
}

template <int kLane>
inline __m128 Broadcast(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
}

// Every lane's change of impulse goes to its two bodies; the residual keeps the largest
// squared change over a row's diagonal.
template <class Batch>
inline void ResidualAndApply(Batch& b, __m128 change, __m128& residual) {
    const __m128 r = _mm_mul_ps(change, _mm_load_ps(b.diag));
    residual = _mm_max_ps(residual, _mm_mul_ps(r, r));
    const __m128 j[4] = {Broadcast<0>(change), Broadcast<1>(change), Broadcast<2>(change),
                         Broadcast<3>(change)};
    for (int l = 0; l < 4; ++l) {
        Apply(b.body1[l], b.linear1[l], b.angular1[l], j[l]);
        Apply(b.body2[l], b.linear2[l], b.angular2[l], j[l]);
    }
}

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
    if (m_ContactImpulse.size() < static_cast<std::size_t>(contacts.size())) {
        m_ContactImpulse.resize(contacts.size());
    }
    Colour(bodies, contacts, contactOrder, false, m_Contacts);
    Colour(bodies, frictions, frictionOrder, true, m_Frictions);
    m_Active = true;
}

[[gnu::always_inline]] inline void RowBatches::Write(btAlignedObjectArray<btSolverBody>& bodies,
                                                     btSolverConstraint& c, bool movesA,
                                                     bool movesB, bool friction, Batch& batch,
                                                     int lane) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const auto put = [xyz](float(&out)[4], __m128 v) { _mm_store_ps(out, _mm_and_ps(v, xyz)); };
    const __m128 n1 = Load(c.m_contactNormal1), n2 = Load(c.m_contactNormal2);
    put(batch.normal1[lane], n1);
    put(batch.cross1[lane], Load(c.m_relpos1CrossNormal));
    put(batch.normal2[lane], n2);
    put(batch.cross2[lane], Load(c.m_relpos2CrossNormal));
    // A still body takes nothing; its lanes read and write the still vectors.
    if (movesA) {
        btSolverBody& a = bodies[c.m_solverBodyIdA];
        batch.body1[lane] = &a.m_deltaLinearVelocity;
        put(batch.linear1[lane],
            _mm_mul_ps(_mm_mul_ps(n1, Load(a.m_invMass)), Load(a.m_linearFactor)));
        put(batch.angular1[lane], _mm_mul_ps(Load(c.m_angularComponentA), Load(a.m_angularFactor)));
    } else {
        batch.body1[lane] = m_Still;
        put(batch.linear1[lane], _mm_setzero_ps());
        put(batch.angular1[lane], _mm_setzero_ps());
    }
    if (movesB) {
        btSolverBody& b = bodies[c.m_solverBodyIdB];
        batch.body2[lane] = &b.m_deltaLinearVelocity;
        put(batch.linear2[lane],
            _mm_mul_ps(_mm_mul_ps(n2, Load(b.m_invMass)), Load(b.m_linearFactor)));
        put(batch.angular2[lane], _mm_mul_ps(Load(c.m_angularComponentB), Load(b.m_angularFactor)));
    } else {
        batch.body2[lane] = m_Still;
        put(batch.linear2[lane], _mm_setzero_ps());
        put(batch.angular2[lane], _mm_setzero_ps());
    }
    batch.rhs[lane] = c.m_rhs;
    batch.cfm[lane] = c.m_cfm;
    batch.diagInv[lane] = c.m_jacDiagABInv;
    batch.diag[lane] = btScalar(1) / c.m_jacDiagABInv;
    batch.applied[lane] = c.m_appliedImpulse;
    if (friction) {
        batch.lower[lane] = c.m_friction;
        batch.normal[lane] = m_ContactImpulse[c.m_frictionIndex];
    } else {
        batch.lower[lane] = c.m_lowerLimit;
        batch.normal[lane] = &m_Zero;
        m_ContactImpulse[&c - &m_Contacts.pool[0]] = &batch.applied[lane];
    }
}

// An empty lane changes nothing: no target, a unit diagonal, still bodies, and (for friction)
// a contact impulse that is always zero.
void RowBatches::Empty(Batch& batch, int lane) {
    for (float(*v)[4] : {batch.normal1, batch.cross1, batch.normal2, batch.cross2, batch.linear1,
                         batch.angular1, batch.linear2, batch.angular2}) {
        _mm_store_ps(v[lane], _mm_setzero_ps());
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

// Greedy, in the rows' order: a row joins the oldest open batch made after every batch that
// holds an earlier row of its moving bodies, or opens one. Every body then meets its rows in
// their order, so the pass gives what the rows one by one give, to the bit (a row reads and
// changes only its two bodies; still bodies never change): the contacts against still bodies
// stay last for their bodies, and the friction rows come after their contacts.
void RowBatches::Colour(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& pool,
                        const btAlignedObjectArray<int>& order, bool friction, Batches& out) {
    out.count = 0;
    out.pool = pool.size() > 0 ? &pool[0] : nullptr;
    // Room for a batch a row, made before any lane is taken: the contact lanes' addresses are
    // kept for the friction rows.
    const std::size_t most = order.size();
    if (out.batches.size() < most) {
        out.batches.resize(most);
        out.lanes.resize(most);
        out.source.resize(most * 4);
    }
    // Still bodies share the last entry, which is reset after every row: they order nothing.
    const int numBodies = static_cast<int>(m_Moves.size());
    m_LastBatch.assign(numBodies + 1, -1);
    int* last = m_LastBatch.data();
    const char* moves = m_Moves.data();
    unsigned char* lanes = out.lanes.data();
    btSolverConstraint** source = out.source.data();
    Batch* batches = out.batches.data();
    int count = 0;
    // Bit i: batch count - kWindow + i takes rows (the newest is the top bit).
    std::uint64_t open = 0;
    for (int j = 0; j < order.size(); ++j) {
        btSolverConstraint& c = pool[order[j]];
        const bool movesA = moves[c.m_solverBodyIdA], movesB = moves[c.m_solverBodyIdB];
        const int a = movesA ? c.m_solverBodyIdA : numBodies;
        const int b = movesB ? c.m_solverBodyIdB : numBodies;
        const int since = std::max(last[a], last[b]) - (count - kWindow);  // bit of the batch after
        std::uint64_t fits = open;
        if (since >= kWindow - 1) {
            fits = 0;
        } else if (since >= 0) {
            fits &= ~std::uint64_t(0) << (since + 1);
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
        source[n * 4 + lane] = &c;
        Write(bodies, c, movesA, movesB, friction, batches[n], lane);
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
            out.source[n * 4 + lane] = nullptr;
            Empty(out.batches[n], lane);
        }
    }
}

btScalar RowBatches::Solve(btScalar relaxation) {
    // A row that blew up could have left something in the still body's vectors.
    m_Still[0].setZero();
    m_Still[1].setZero();
    const __m128 relax = _mm_set1_ps(relaxation);
    __m128 residual = _mm_setzero_ps();
    for (int n = 0; n < m_Contacts.count; ++n) {
        Batch& b = m_Contacts.batches[n];
        const __m128 velocity =
            RowVelocities(b.normal1, b.cross1, b.normal2, b.cross2, b.body1, b.body2);
        const __m128 before = _mm_load_ps(b.applied);
        const __m128 delta = _mm_mul_ps(
            relax,
            _mm_sub_ps(_mm_sub_ps(_mm_load_ps(b.rhs), _mm_mul_ps(before, _mm_load_ps(b.cfm))),
                       _mm_mul_ps(velocity, _mm_load_ps(b.diagInv))));
        const __m128 sum = _mm_add_ps(before, delta);
        const __m128 lower = _mm_load_ps(b.lower);
        // Contact rows are clamped below only: there the impulse becomes the limit.
        const __m128 below = _mm_cmplt_ps(sum, lower);
        _mm_store_ps(b.applied, Select(below, lower, sum));
        const __m128 change = Select(below, _mm_sub_ps(lower, before), delta);
        ResidualAndApply(b, change, residual);
    }
    for (int n = 0; n < m_Frictions.count; ++n) {
        Batch& b = m_Frictions.batches[n];
        const __m128 velocity =
            RowVelocities(b.normal1, b.cross1, b.normal2, b.cross2, b.body1, b.body2);
        // Friction rows are limited by their contact's impulse, and rest while it is none.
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
        const __m128 change =
            _mm_and_ps(pressed, Select(limited, _mm_sub_ps(clamped, before), delta));
        ResidualAndApply(b, change, residual);
    }
    const __m128 pairs = _mm_max_ps(residual, _mm_movehl_ps(residual, residual));
    return _mm_cvtss_f32(_mm_max_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

void RowBatches::Finish() {
    for (Batches* kind : {&m_Contacts, &m_Frictions}) {
        for (int k = 0; k < kind->count * 4; ++k) {
            if (btSolverConstraint* c = kind->source[k]) {
                c->m_appliedImpulse = kind->batches[k / 4].applied[k % 4];
            }
        }
    }
    m_Active = false;
}

std::vector<int> RowBatches::Batches::Order() const {
    std::vector<int> rows;
    for (int k = 0; k < count * 4; ++k) {
        rows.push_back(source[k] ? static_cast<int>(source[k] - pool) : -1);
    }
    return rows;
}

#endif

}  // namespace engine::physics_detail
