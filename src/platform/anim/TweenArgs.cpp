/*
 * Looks up tween parameters by name, checks their kind and gathers complaints for one report per
 * call. The typed getters go through Find, which also records the entries that were asked for;
 * Finish then lists the rest as unknown, so it has to run after the last getter. A bad value reads
 * as absent, which lets the caller keep its default.
 */
#include "platform/anim/TweenArgs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Marks all entries with the key as used, not just the one returned. With {"time", 1} and {"Time",
// 2} the result is 2, and the first entry is not reported as unknown. The pointer leads into the
// caller's argument list and is valid as long as that list is unchanged.
const TweenValue* TweenArgReader::Find(std::string_view key) {
    // The last of repeated keys wins, as in a table that was written twice.
    for (size_t i = m_Args.size(); i-- > 0;) {
        if (SameKey(m_Args[i].first, key)) {
            for (size_t j = 0; j < m_Args.size(); ++j) {
                if (SameKey(m_Args[j].first, key)) {
                    m_Used.push_back(j);
                }
            }
            return &m_Args[i].second;
        }
    }
    return nullptr;
}

// Builds up text such as " 'time' (expected a finite number)", which Finish prints behind the name
// of the call.
void TweenArgReader::Wrong(std::string_view key, const char* expected) {
    m_Problems += " '" + std::string(key) + "' (expected " + expected + ")";
}

std::optional<float> TweenArgReader::Float(std::string_view key) {
    const TweenValue* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    if (const float* f = v->AsFloat(); f && std::isfinite(*f)) {
        return *f;
    }
    Wrong(key, "a finite number");
    return std::nullopt;
}

// Numbers do not count as bools: {"islocal", 1} holds a float and is reported.
std::optional<bool> TweenArgReader::Bool(std::string_view key) {
    const TweenValue* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    if (const bool* b = v->AsBool()) {
        return *b;
    }
    Wrong(key, "true or false");
    return std::nullopt;
}

std::optional<std::string> TweenArgReader::String(std::string_view key) {
    const TweenValue* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    if (const std::string* s = v->AsString()) {
        return *s;
    }
    Wrong(key, "a string");
    return std::nullopt;
}

// One infinite or NaN component rejects the whole vector, so it never reaches a transform.
std::optional<glm::vec3> TweenArgReader::Vec3(std::string_view key) {
    const TweenValue* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    if (const glm::vec3* p = v->AsVec3();
        p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z)) {
        return *p;
    }
    Wrong(key, "a finite 3-vector");
    return std::nullopt;
}

std::optional<glm::vec4> TweenArgReader::Vec4(std::string_view key) {
    const TweenValue* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    if (const glm::vec4* p = v->AsVec4()) {
        return *p;
    }
    // A colour without alpha is taken as opaque.
    if (const glm::vec3* p = v->AsVec3()) {
        return glm::vec4(*p, 1.0f);
    }
    Wrong(key, "a colour");
    return std::nullopt;
}

std::optional<GameObject*> TweenArgReader::Object(std::string_view key) {
    const TweenValue* v = Find(key);
    if (!v) {
        return std::nullopt;
    }
    if (GameObject* const* g = v->AsObject()) {
        // A null object is treated as absent and is not reported as a wrong kind.
        return *g ? std::optional<GameObject*>(*g) : std::nullopt;
    }
    Wrong(key, "an object");
    return std::nullopt;
}

const TweenValue* TweenArgReader::Any(std::string_view key) {
    return Find(key);
}

// Entries are checked by index, not by name. As the record of used entries is cleared at the end,
// a second call would list as unknown whatever had not been read again.
void TweenArgReader::Finish() {
    std::string unknown;
    for (size_t i = 0; i < m_Args.size(); ++i) {
        if (std::find(m_Used.begin(), m_Used.end(), i) == m_Used.end()) {
            unknown += " '" + m_Args[i].first + "'";
        }
    }
    if (!unknown.empty()) {
        // m_Call is a view and need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "tween: %.*s ignores the unknown parameter(s)%s\n",
                     static_cast<int>(m_Call.size()), m_Call.data(), unknown.c_str());
    }
    if (!m_Problems.empty()) {
        std::fprintf(stderr, "tween: %.*s ignores%s\n", static_cast<int>(m_Call.size()),
                     m_Call.data(), m_Problems.c_str());
    }
    m_Used.clear();
    m_Problems.clear();
}

}  // namespace engine
