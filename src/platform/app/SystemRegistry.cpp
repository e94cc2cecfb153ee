/*
 * Collects system factories during static initialisation and hands them out sorted. The list is a
 * function-local static, so it exists by the first Register call, whichever source file's
 * initialisers run first.
 */
#include <algorithm>
#include <cstdio>

#include "platform/app/EngineSystem.h"

namespace engine {

namespace {

std::vector<SystemRegistry::Entry>& Registered() {
    static std::vector<SystemRegistry::Entry> entries;
    return entries;
}

}  // namespace

bool SystemRegistry::Register(int order, Factory make) {
    auto& entries = Registered();
    for (const auto& e : entries) {
        if (e.order == order) {
            std::fprintf(stderr, "engine: two systems registered with order %d\n", order);
        }
    }
    // A duplicate order is reported but still added; the stable sort in Entries then keeps
    // registration order between the two.
    entries.push_back({order, std::move(make)});
    return true;
}

std::vector<SystemRegistry::Entry> SystemRegistry::Entries() {
    auto entries = Registered();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return entries;
}

}  // namespace engine
