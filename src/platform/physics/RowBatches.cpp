#include "platform/physics/RowBatches.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
namespace {

// Batches the colouring keeps open at once: a manifold's rows (which share both bodies) take
// four, and the rows after them need room beside those.
constexpr int kOpenBatches = 16;

void Store(float (&out)[4], const btVector3& v) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
    out[3] = 0.0f;
}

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
    m_Moves.assign(numBodies, 0);
    for (int i = 0; i < numBodies; ++i) {
        m_Moves[i] = Moves(bodies[i]) ? 1 : 0;
    }
    m_Still[0].setZero();
    m_Still[1].setZero();
    m_Applied.assign(1, Quad{});
    m_Source.assign(4, nullptr);
    m_PoolIndex.assign(4, -1);
    m_ContactSlot.assign(contacts.size(), 0);
    Colour(contacts, contactOrder);
    Fill(bodies, contacts, false, m_Contacts);
    Colour(frictions, frictionOrder);
    Fill(bodies, frictions, true, m_Frictions);
    m_Active = true;
}

// Greedy, in the rows' order: a row joins the oldest open batch made after every batch that
// holds an earlier row of its moving bodies, or opens one. Every body then meets its rows in
// their order, so the pass gives what the rows one by one give, to the bit (a row reads and
// changes only its two bodies; still bodies never change): the contacts against still bodies
// stay last for their bodies, and the friction rows come after their contacts. At most
// kOpenBatches stay open; a new one closes the oldest, part full.
void RowBatches::Colour(const btConstraintArray& pool, const btAlignedObjectArray<int>& order) {
    m_Groups.clear();
    m_LastBatch.assign(m_Moves.size(), -1);
    int open[kOpenBatches];  // batches still taking rows, oldest first
    int numOpen = 0;
    for (int j = 0; j < order.size(); ++j) {
        const btSolverConstraint& c = pool[order[j]];
        const int a = m_Moves[c.m_solverBodyIdA] ? c.m_solverBodyIdA : -1;
        const int b = m_Moves[c.m_solverBodyIdB] ? c.m_solverBodyIdB : -1;
        const int after = std::max(a >= 0 ? m_LastBatch[a] : -1, b >= 0 ? m_LastBatch[b] : -1);
        int k = 0;
        while (k < numOpen && open[k] <= after) {
            ++k;
        }
        if (k == numOpen) {
            if (numOpen == kOpenBatches) {
                std::copy(open + 1, open + numOpen, open);
                --numOpen;
            }
            open[numOpen] = static_cast<int>(m_Groups.size() / 4);
            k = numOpen++;
            m_Groups.insert(m_Groups.end(), 4, -1);
        }
        const int batch = open[k];
        int* lanes = &m_Groups[batch * 4];
        int lane = 0;
        while (lanes[lane] >= 0) {
            ++lane;
        }
        lanes[lane] = order[j];
        if (a >= 0) {
            m_LastBatch[a] = batch;
        }
        if (b >= 0) {
            m_LastBatch[b] = batch;
        }
        if (lane == 3) {
            std::copy(open + k + 1, open + numOpen, open + k);
            --numOpen;
        }
    }
}

void RowBatches::Fill(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& pool,
                      bool friction, std::vector<Batch>& out) {
    out.resize(m_Groups.size() / 4);
    for (std::size_t n = 0; n < out.size(); ++n) {
        Batch& batch = out[n];
        batch = Batch{};
        const int quad = static_cast<int>(m_Applied.size());
        Quad& applied = m_Applied.emplace_back();
        for (int l = 0; l < 4; ++l) {
            const int index = m_Groups[n * 4 + l];
            m_Source.push_back(index >= 0 ? &pool[index] : nullptr);
            m_PoolIndex.push_back(index);
            applied.v[l] = 0.0f;
            // An empty lane changes nothing: no target, a unit diagonal, still bodies, and (for
            // friction) a contact impulse that is always zero.
            batch.diagInv[l] = 1.0f;
            batch.diag[l] = 1.0f;
            batch.normalSlot[l] = 0;
            batch.body1[l] = m_Still;
            batch.body2[l] = m_Still;
            if (index < 0) {
                continue;
            }
            const btSolverConstraint& c = pool[index];
            if (!friction) {
                m_ContactSlot[index] = quad * 4 + l;
            } else {
                batch.normalSlot[l] = m_ContactSlot[c.m_frictionIndex];
            }
            applied.v[l] = c.m_appliedImpulse;
            Store(batch.normal1[l], c.m_contactNormal1);
            Store(batch.cross1[l], c.m_relpos1CrossNormal);
            Store(batch.normal2[l], c.m_contactNormal2);
            Store(batch.cross2[l], c.m_relpos2CrossNormal);
            if (m_Moves[c.m_solverBodyIdA]) {
                btSolverBody& a = bodies[c.m_solverBodyIdA];
                batch.body1[l] = &a.m_deltaLinearVelocity;
                Store(batch.linear1[l], c.m_contactNormal1 * a.m_invMass * a.m_linearFactor);
                Store(batch.angular1[l], c.m_angularComponentA * a.m_angularFactor);
            }
            if (m_Moves[c.m_solverBodyIdB]) {
                btSolverBody& b = bodies[c.m_solverBodyIdB];
                batch.body2[l] = &b.m_deltaLinearVelocity;
                Store(batch.linear2[l], c.m_contactNormal2 * b.m_invMass * b.m_linearFactor);
                Store(batch.angular2[l], c.m_angularComponentB * b.m_angularFactor);
            }
            batch.rhs[l] = c.m_rhs;
            batch.cfm[l] = c.m_cfm;
            batch.diagInv[l] = c.m_jacDiagABInv;
            batch.diag[l] = btScalar(1) / c.m_jacDiagABInv;
            batch.lower[l] = friction ? c.m_friction : c.m_lowerLimit;
        }
    }
}

btScalar RowBatches::Solve(btScalar relaxation) {
    // A row that blew up could have left something in the still body's vectors.
    m_Still[0].setZero();
    m_Still[1].setZero();
    float* applied = m_Applied[0].v;
    const __m128 relax = _mm_set1_ps(relaxation);
    __m128 residual = _mm_setzero_ps();
    float* impulses = applied + 4;
    for (Batch& b : m_Contacts) {
        const __m128 velocity =
            RowVelocities(b.normal1, b.cross1, b.normal2, b.cross2, b.body1, b.body2);
        const __m128 before = _mm_load_ps(impulses);
        const __m128 delta = _mm_mul_ps(
            relax,
            _mm_sub_ps(_mm_sub_ps(_mm_load_ps(b.rhs), _mm_mul_ps(before, _mm_load_ps(b.cfm))),
                       _mm_mul_ps(velocity, _mm_load_ps(b.diagInv))));
        const __m128 sum = _mm_add_ps(before, delta);
        const __m128 lower = _mm_load_ps(b.lower);
        // Contact rows are clamped below only: there the impulse becomes the limit.
        const __m128 below = _mm_cmplt_ps(sum, lower);
        _mm_store_ps(impulses, Select(below, lower, sum));
        const __m128 change = Select(below, _mm_sub_ps(lower, before), delta);
        ResidualAndApply(b, change, residual);
        impulses += 4;
    }
    for (Batch& b : m_Frictions) {
        const __m128 velocity =
            RowVelocities(b.normal1, b.cross1, b.normal2, b.cross2, b.body1, b.body2);
        // Friction rows are limited by their contact's impulse, and rest while it is none.
        const __m128 normal = _mm_set_ps(applied[b.normalSlot[3]], applied[b.normalSlot[2]],
                                         applied[b.normalSlot[1]], applied[b.normalSlot[0]]);
        const __m128 pressed = _mm_cmpgt_ps(normal, _mm_setzero_ps());
        const __m128 upper = _mm_mul_ps(_mm_load_ps(b.lower), normal);
        const __m128 lower = _mm_xor_ps(upper, _mm_set1_ps(-0.0f));
        const __m128 before = _mm_load_ps(impulses);
        const __m128 delta =
            _mm_sub_ps(_mm_sub_ps(_mm_load_ps(b.rhs), _mm_mul_ps(before, _mm_load_ps(b.cfm))),
                       _mm_mul_ps(velocity, _mm_load_ps(b.diagInv)));
        const __m128 sum = _mm_add_ps(before, delta);
        const __m128 below = _mm_cmplt_ps(sum, lower);
        const __m128 above = _mm_andnot_ps(below, _mm_cmpgt_ps(sum, upper));
        const __m128 clamped = Select(below, lower, upper);
        const __m128 limited = _mm_or_ps(below, above);
        const __m128 impulse = Select(limited, clamped, sum);
        _mm_store_ps(impulses, Select(pressed, impulse, before));
        const __m128 change =
            _mm_and_ps(pressed, Select(limited, _mm_sub_ps(clamped, before), delta));
        ResidualAndApply(b, change, residual);
        impulses += 4;
    }
    const __m128 pairs = _mm_max_ps(residual, _mm_movehl_ps(residual, residual));
    return _mm_cvtss_f32(_mm_max_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

void RowBatches::Finish() {
    const float* applied = m_Applied[0].v;
    for (std::size_t k = 0; k < m_Source.size(); ++k) {
        if (m_Source[k]) {
            m_Source[k]->m_appliedImpulse = applied[k];
        }
    }
    m_Active = false;
}

std::vector<int> RowBatches::Order(const std::vector<Batch>& batches, int firstQuad) const {
    return std::vector<int>(m_PoolIndex.begin() + firstQuad * 4,
                            m_PoolIndex.begin() + (firstQuad + batches.size()) * 4);
}

}  // namespace engine::physics_detail
#endif
