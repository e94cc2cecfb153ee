#include "platform/gl/DrawList.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace engine {
namespace {

auto OpaqueKey(const DrawItem& d) {
    return std::make_tuple(static_cast<int>(d.shading), static_cast<int>(d.mesh), d.customMeshId,
                           d.insideOut, d.texture, d.mainTexScaleOffset.x, d.mainTexScaleOffset.y,
                           d.mainTexScaleOffset.z, d.mainTexScaleOffset.w);
}

}  // namespace

void DrawList::Add(const DrawItem& item) {
    m_Items.push_back(item);
    m_Items.back().insideOut = glm::determinant(glm::mat3(item.model)) < 0.0f;
}

void DrawList::Clear() {
    m_Items.clear();
    m_Order.clear();
    m_Batches.clear();
}

bool DrawList::SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.transparent == b.transparent && a.additive == b.additive &&
           OpaqueKey(a) == OpaqueKey(b);
}

void DrawList::Prepare(const glm::vec3& eye, const glm::vec3& forward,
                       bool sortTransparentByDistance) {
    m_Order.resize(m_Items.size());
    std::iota(m_Order.begin(), m_Order.end(), 0u);
    std::vector<float> distance(m_Items.size());
    for (size_t i = 0; i < m_Items.size(); ++i) {
        // Depth along the view, as a flat UI layer needs: every sprite of it is equally far.
        distance[i] = glm::dot(glm::vec3(m_Items[i].model[3]) - eye, forward);
    }
    // Stable: equal keys keep the order the scene gave them.
    std::stable_sort(m_Order.begin(), m_Order.end(), [&](uint32_t ia, uint32_t ib) {
        const DrawItem& a = m_Items[ia];
        const DrawItem& b = m_Items[ib];
        if (a.transparent != b.transparent) {
            return !a.transparent;
        }
        if (!a.transparent) {
            // Nearest first inside a batch: hidden coins then fail the depth test early.
            const auto ka = OpaqueKey(a), kb = OpaqueKey(b);
            return ka != kb ? ka < kb : distance[ia] < distance[ib];
        }
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.queue == kAdditiveParticleQueue) {
            // Adding light is order-free: group by texture so each is one draw.
            return OpaqueKey(a) < OpaqueKey(b);
        }
        return sortTransparentByDistance && distance[ia] > distance[ib];
    });
    m_Batches.clear();
    for (size_t i = 0; i < m_Order.size(); ++i) {
        if (!m_Batches.empty() && SameBatch(m_Items[m_Order[i - 1]], m_Items[m_Order[i]])) {
            ++m_Batches.back().count;
        } else {
            m_Batches.push_back({i, 1});
        }
    }
}

}  // namespace engine
