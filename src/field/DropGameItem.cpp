/*
 * Places a dropped item or crystal on the field, either new through Birth or from a snapshot
 * through Read, and marks its landing. The first contact uses up m_bInitCollision whatever its
 * height, so later contacts do nothing. Read clears that flag at once, which keeps a restored item
 * from being marked again.
 */
#include "field/DropGameItem.h"

#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/storage/BinaryStream.h"

ENGINE_REGISTER_COMPONENT(DropGameItem);

void DropGameItem::Birth(int index, const glm::vec3& pos) {
    Index = index;
    engine::GameObject* self = GetGameObject();
    GetTransform().SetLocalPosition(pos);
    self->SetName("gitm");
    self->SetTag("t_itm");
    self->SetActive(true);
    // Contacts still arrive while disabled.
    SetEnabled(false);
}

void DropGameItem::Write(engine::BinaryWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(Index));
    m_snapshotPose.Write(writer, GetTransform());
}

void DropGameItem::Read(engine::BinaryReader& reader, int index) {
    Index = index;
    m_snapshotPose.Read(reader, GetTransform());
    m_bInitCollision = false;
    engine::GameObject* self = GetGameObject();
    self->SetName("gitm");
    self->SetTag("t_itm");
    self->SetActive(true);
    SetEnabled(false);
}

void DropGameItem::OnCollisionEnter(const engine::Collision&) {
    if (!m_bInitCollision) {
        return;
    }
    m_bInitCollision = false;
    // World height counts here: a first contact at 5 ends without a mark, and a later one at 0 is
    // ignored.
    if (GetTransform().Position().y > landmark_y) {
        return;
    }
    m_bLandMarked = true;
    // The landing mark (101) rides with the item and ends by itself.
    GameManager* gm = GameManager::Manager;
    if (engine::GameObject* mark = gm ? gm->CreateEffect(101) : nullptr) {
        mark->SetParent(GetGameObject(), false);
        mark->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
}
