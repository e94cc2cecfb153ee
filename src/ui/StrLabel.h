#pragma once
// Gives the label on its object a line of the string table in the current language, so no
// text the player reads is baked into the scene content.
//
// Scene fields: "index" (the string-table line, see eStrIndex).
//
// What callers may rely on: the label's text is set when the object wakes and on Refresh (after
// a change of language); an empty or missing line keeps the content's text. Main thread only.
#include "platform/core/Behaviour.h"

class StrLabel : public engine::ComponentT<StrLabel, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "StrLabel";

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Refresh();
    int Index() const { return m_index; }

private:
    int m_index = -1;
};
