#include "platform/physics/RowBatches.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)
namespace {

// Open batches the colouring keeps at once: enough that the rows of one manifold (which share
// both bodies) and its neighbours' find room, few enough that rows stay near their place.
constexpr int kOpenBatches = 16;

void Store(float (&out)[4], const btVector3& v) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
    out[3] = 0.0f;
}

bool Moves(const btSolverBody& body) {
    if (!body.m_originalBody) {
        return false;
    }
    if (!body.m_invMass.fuzzyZero()) {
        return true;
    }
    const btMatrix3x3& inertia = body.m_originalBody->getInvInertiaTensorWorld();
    return !(inertia[0].fuzzyZero() && inertia[1].fuzzyZero() && inertia[2].fuzzyZero());
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The four rows' velocity errors along their normals, from their bodies' velocity changes so
// far (the bodies' fourth floats are never summed).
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
    return _mm_add_ps(_mm_add_ps(d[0], d[1]), d[2]);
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
    m_BodyBatches.assign(numBodies, 0);
    m_Still[0].setZero();
    m_Still[1].setZero();
    m_Applied.assign(1, Quad{});
    m_Source.assign(4, nullptr);
    m_PoolIndex.assign(4, -1);

    // Rows between moving bodies first, then rows against still ones, each part coloured on
    // its own so that the still bodies' rows stay last in the pass.
    auto gather = [&](btConstraintArray& pool, const btAlignedObjectArray<int>& order,
                      bool againstStill) {
        for (int j = 0; j < order.size(); ++j) {
            const btSolverConstraint& c = pool[order[j]];
            const int a = m_Moves[c.m_solverBodyIdA] ? c.m_solverBodyIdA : -1;
            const int b = m_Moves[c.m_solverBodyIdB] ? c.m_solverBodyIdB : -1;
            if ((a < 0 || b < 0) == againstStill) {
                m_Rows.push_back({order[j], a, b});
            }
        }
    };
    m_ContactSlot.assign(contacts.size(), 0);
    m_Groups.clear();
    for (int still = 0; still < 2; ++still) {
        m_Rows.clear();
        gather(contacts, contactOrder, still == 1);
        Colour(m_Rows, m_Groups);
    }
    Fill(bodies, contacts, false, m_Contacts);
    m_Groups.clear();
    for (int still = 0; still < 2; ++still) {
        m_Rows.clear();
        gather(frictions, frictionOrder, still == 1);
        Colour(m_Rows, m_Groups);
    }
    Fill(bodies, frictions, true, m_Frictions);
    m_Active = true;
}

// Greedy: each row joins the oldest open batch that holds neither of its moving bodies, or
// opens one; a full batch is closed, and when all are open and none fits, the oldest closes
// part full. What is still open at the end closes oldest first.
void RowBatches::Colour(const std::vector<Row>& rows, std::vector<int>& groups) {
    struct Open {
        int rows[4];
        int count;
        unsigned age;
    };
    Open open[kOpenBatches];
    std::uint32_t used = 0;
    unsigned clock = 0;
    auto oldest = [&](std::uint32_t among) {
        int best = -1;
        for (int s = 0; s < kOpenBatches; ++s) {
            if ((among >> s & 1u) && (best < 0 || open[s].age < open[best].age)) {
                best = s;
            }
        }
        return best;
    };
    auto close = [&](int s) {
        const Open& o = open[s];
        for (int l = 0; l < 4; ++l) {
            if (l < o.count) {
                const Row& r = rows[o.rows[l]];
                if (r.a >= 0) {
                    m_BodyBatches[r.a] &= ~(1u << s);
                }
                if (r.b >= 0) {
                    m_BodyBatches[r.b] &= ~(1u << s);
                }
            }
            groups.push_back(l < o.count ? rows[o.rows[l]].index : -1);
        }
        used &= ~(1u << s);
    };
    constexpr std::uint32_t kAll =
        kOpenBatches == 32 ? ~0u : (std::uint32_t(1) << kOpenBatches) - 1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& r = rows[i];
        const std::uint32_t busy =
            (r.a >= 0 ? m_BodyBatches[r.a] : 0u) | (r.b >= 0 ? m_BodyBatches[r.b] : 0u);
        int s = oldest(used & ~busy);
        if (s < 0) {
            if (used == kAll) {
                s = oldest(used);
                close(s);
            } else {
                s = __builtin_ctz(~used & kAll);
            }
            open[s].count = 0;
            open[s].age = clock++;
            used |= 1u << s;
        }
        Open& o = open[s];
        o.rows[o.count++] = i;
        if (r.a >= 0) {
            m_BodyBatches[r.a] |= 1u << s;
        }
        if (r.b >= 0) {
            m_BodyBatches[r.b] |= 1u << s;
        }
        if (o.count == 4) {
            close(s);
        }
    }
    while (used) {
        close(oldest(used));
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
        const __m128 lower = _mm_sub_ps(_mm_setzero_ps(), upper);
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
