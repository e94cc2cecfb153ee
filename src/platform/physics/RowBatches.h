#pragma once
// The solver's contact and friction rows regrouped, once per solve, into batches of four rows
// that share no moving body, so that a pass solves four rows with each instruction (SSE2
// builds; FastRowSolver uses it). Every body meets its rows in the solver's order, so a pass
// gives what the solver's pass over the rows one by one gives, to the bit: all contact rows
// (those against bodies that take no impulse, the table, the walls and the pusher, last for
// each body), then all friction rows. Physics sources only.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <vector>

namespace engine::physics_detail {

class RowBatches {
public:
    // Takes the solve's rows, in the order of the index lists. Bodies that take no impulse (no
    // original body, or no inverse mass nor inertia) never move, so rows against them order
    // only their other body. The pools must stay in place until Finish.
    void Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& contacts,
               const btAlignedObjectArray<int>& contactOrder, btConstraintArray& frictions,
               const btAlignedObjectArray<int>& frictionOrder);
    bool Active() const { return m_Active; }

    // One pass over all rows (contact rows over-relaxed by relaxation, friction rows limited
    // by their contact's impulse); returns the largest squared change of impulse over a row's
    // diagonal, as Bullet's pass does.
    btScalar Solve(btScalar relaxation);
    // Gives the impulses back to Bullet's rows (its finish reads them) and lets go of them.
    void Finish();

    // Whether passes take two vectors of a row with each instruction (x86 with AVX, found when
    // the game runs; the same arithmetic, so the same result to the bit). For tests: UseAvx
    // picks the four-float path, or the AVX one where the machine has it.
    static bool AvxAvailable();
    bool UsesAvx() const { return m_Avx; }
    void UseAvx(bool on) { m_Avx = on && AvxAvailable(); }

    // For tests: the rows of the contact and the friction batches in the order they are
    // solved, four a batch, as indices into their pool (-1: an empty lane).
    std::vector<int> ContactOrder() const { return m_Contacts.Order(); }
    std::vector<int> FrictionOrder() const { return m_Frictions.Order(); }

private:
    // Four rows side by side. Body-facing terms are two vectors per row and body (fourth floats
    // zero), in the order of the body's velocity change (linear, then angular), the rest a float
    // per row.
    struct alignas(32) Batch {
        float side1[4][8], side2[4][8];          // velocity along the row: normal, then its cross
        float response1[4][8], response2[4][8];  // impulse response: linear, then angular
        float rhs[4], cfm[4], diagInv[4], diag[4];  // Bullet's m_jacDiagABInv and its inverse
        float lower[4];       // contact rows: the lower limit; friction rows: the friction
        float applied[4];     // the impulse so far
        btVector3* body1[4];  // delta linear velocity, then angular (or the still body)
        btVector3* body2[4];
        const float* normal[4];  // friction rows: their contact row's impulse
    };
    // The batches of one pool. The arrays only grow, so that a solve writes each batch once.
    struct Batches {
        std::vector<Batch> batches;
        std::vector<unsigned char> lanes;  // per batch: lanes taken
        std::vector<float*> impulse;       // per pool row: its lane's impulse
        int count = 0;
        btSolverConstraint* pool = nullptr;
        const int* order = nullptr;  // the pool's rows in the solver's order
        int rows = 0;
        std::vector<int> Order() const;
    };

    template <bool kFriction>
    void Colour(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& pool,
                const btAlignedObjectArray<int>& order, Batches& out);
    template <bool kFriction>
    void Write(btSolverBody* bodies, btSolverConstraint& c, int row, bool movesA, bool movesB,
               Batch& batch, int lane, float** impulse, float* const* contactImpulse);
    void Empty(Batch& batch, int lane);

    bool m_Active = false;
    bool m_Avx = AvxAvailable();
    Batches m_Contacts, m_Frictions;
    std::vector<int> m_LastBatch;      // per body: the last batch with a row of it
    std::vector<char> m_Moves;         // per body: takes impulses
    alignas(16) btVector3 m_Still[2];  // what rows read and write for a body that never moves
    float m_Zero = 0.0f;               // an empty friction lane's contact impulse
};

}  // namespace engine::physics_detail
