/*
 * Copies the values of one JSON object into a component's fields, with one Field overload per C++
 * type. The overloads look their key up through Find, which also notes the name as declared, and
 * report a wrong shape through Fail, which keeps the message for later. Finish has to come last,
 * since its search for undeclared keys needs the names that the Field calls left in m_Seen.
 */
#include "platform/content/JsonFieldReader.h"

namespace engine {

const nlohmann::json* JsonFieldReader::Find(std::string_view name) {
    // Noted even when the key is absent; Finish compares this set with the object's own keys.
    m_Seen.emplace(name);
    auto it = m_Json.find(std::string(name));
    return it == m_Json.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(std::string_view name, const char* expected) {
    // Later failures are dropped, so the message names the field that failed first.
    if (m_Error.empty()) {
        m_Error = "field '" + std::string(name) + "': expected " + expected;
    }
}

void JsonFieldReader::Field(std::string_view name, bool& v) {
    if (const auto* j = Find(name)) {
        j->is_boolean() ? void(v = j->get<bool>()) : Fail(name, "true or false");
    }
}

void JsonFieldReader::Field(std::string_view name, int& v) {
    if (const auto* j = Find(name)) {
        // 2.0 is refused because it parses as a float, and 3000000000 because it exceeds
        // INT32_MAX; the 64-bit read keeps it from wrapping before the test.
        if (j->is_number_integer() && j->get<int64_t>() >= INT32_MIN &&
            j->get<int64_t>() <= INT32_MAX) {
            v = j->get<int>();
        } else {
            Fail(name, "a 32-bit integer");
        }
    }
}

void JsonFieldReader::Field(std::string_view name, float& v) {
    if (const auto* j = Find(name)) {
        j->is_number() ? void(v = j->get<float>()) : Fail(name, "a number");
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& v) {
    if (const auto* j = Find(name)) {
        j->is_string() ? void(v = j->get<std::string>()) : Fail(name, "a string");
    }
}

template <int N>
void JsonFieldReader::ReadVec(std::string_view name, float* out) {
    if (const auto* j = Find(name)) {
        if (!j->is_array() || j->size() != N) {
            Fail(name, N == 2 ? "2 numbers" : N == 3 ? "3 numbers" : "4 numbers");
            return;
        }
        // All N elements are checked before the first write, so [1, 2, "x"] leaves the caller's
        // vector as it was instead of half filled.
        for (int i = 0; i < N; ++i) {
            if (!(*j)[i].is_number()) {
                Fail(name, "numbers");
                return;
            }
        }
        for (int i = 0; i < N; ++i) {
            out[i] = (*j)[i].get<float>();
        }
    }
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& v) {
    ReadVec<2>(name, &v.x);
}
void JsonFieldReader::Field(std::string_view name, glm::vec3& v) {
    ReadVec<3>(name, &v.x);
}
void JsonFieldReader::Field(std::string_view name, glm::vec4& v) {
    ReadVec<4>(name, &v.x);
}

// Stores the path alone and queues the address of v, so v must stay where it is until ResolveRefs
// in the scene loader has set the target. Null clears the reference and queues nothing.
void JsonFieldReader::Field(std::string_view name, ObjectRef& v) {
    if (const auto* j = Find(name)) {
        if (j->is_null()) {
            v = ObjectRef{};
        } else if (j->is_string()) {
            v.path = j->get<std::string>();
            m_Pending.push_back({&v, m_Owner, std::string(name)});
        } else {
            Fail(name, "an object path or null");
        }
    }
}

void JsonFieldReader::Field(std::string_view name, std::vector<int>& v) {
    if (const auto* j = Find(name)) {
        if (!j->is_array()) {
            return Fail(name, "an array of integers");
        }
        // Filled apart and moved in at the end, so a bad element midway leaves v unchanged.
        std::vector<int> out;
        for (const auto& e : *j) {
            if (!e.is_number_integer()) {
                return Fail(name, "an array of integers");
            }
            out.push_back(e.get<int>());
        }
        v = std::move(out);
    }
}

void JsonFieldReader::Field(std::string_view name, std::vector<float>& v) {
    if (const auto* j = Find(name)) {
        if (!j->is_array()) {
            return Fail(name, "an array of numbers");
        }
        std::vector<float> out;
        for (const auto& e : *j) {
            if (!e.is_number()) {
                return Fail(name, "an array of numbers");
            }
            out.push_back(e.get<float>());
        }
        v = std::move(out);
    }
}

void JsonFieldReader::Field(std::string_view name, std::vector<std::string>& v) {
    if (const auto* j = Find(name)) {
        if (!j->is_array()) {
            return Fail(name, "an array of strings");
        }
        std::vector<std::string> out;
        for (const auto& e : *j) {
            if (!e.is_string()) {
                return Fail(name, "an array of strings");
            }
            out.push_back(e.get<std::string>());
        }
        v = std::move(out);
    }
}

void JsonFieldReader::Field(std::string_view name, std::vector<ObjectRef>& v) {
    if (const auto* j = Find(name)) {
        if (!j->is_array()) {
            return Fail(name, "an array of object paths");
        }
        for (const auto& e : *j) {
            if (!e.is_string() && !e.is_null()) {
                return Fail(name, "an array of object paths");
            }
        }
        // Sized once, before any address is taken: growing v later could move its elements and
        // leave the queued pointers dangling. ["/Door", null, "Lamp"] gives three slots with 0 and
        // 2 queued, so null keeps its place.
        v.assign(j->size(), ObjectRef{});
        for (size_t i = 0; i < j->size(); ++i) {
            if ((*j)[i].is_string()) {
                v[i].path = (*j)[i].get<std::string>();
                m_Pending.push_back({&v[i], m_Owner, std::string(name)});
            }
        }
    }
}

std::string JsonFieldReader::Finish() {
    if (m_Error.empty()) {
        for (auto it = m_Json.begin(); it != m_Json.end(); ++it) {
            // Reached when no field has failed, so a shape error takes precedence. "type" is
            // passed over because AddComponent reads it, not the component.
            if (it.key() != "type" && m_Seen.find(it.key()) == m_Seen.end()) {
                m_Error = "unknown field '" + it.key() + "'";
                break;
            }
        }
    }
    return m_Error;
}

}  // namespace engine
