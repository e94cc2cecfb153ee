/*
 * Puts a monster figure on the field, restores it from a snapshot or shows it in a viewer, and
 * pushes nearby bodies away at its first contact. Birth leaves m_bInitCollision set, so the next
 * contact sets off the blast once; Read clears it, so a restored figure leaves the coins where
 * they are. All three entry methods disable the script, and Write and Read have to keep the same
 * byte order.
 */
#include "field/FigureMonster.h"

#include "definitions/GameUtility.h"
#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/BinaryStream.h"

ENGINE_REGISTER_COMPONENT(FigureMonster);

using engine::GameObject;

void FigureMonster::Birth(bool bBoss, int index, const glm::vec3& pos) {
    GameObject* self = GetGameObject();
    self->SetName("figure");
    self->SetTag("t_fig");
    self->SetActive(true);
    m_index = index;
    m_bBoss = bBoss;
    GetTransform().SetLocalPosition(pos);
    // A boss figure wears the crown, a normal one the hat.
    if (GameObject* hidden = self->FindChild(bBoss ? "hat" : "crown")) {
        hidden->SetActive(false);
    }
    SetEnabled(false);
}

void FigureMonster::Write(engine::BinaryWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(m_index));
    writer.WriteByte(m_bBoss ? 1 : 0);
    m_snapshotPose.Write(writer, GetTransform());
}

void FigureMonster::Read(engine::BinaryReader& reader, int index) {
    m_index = index;
    // The flag must be read before the pose, as Write stores them.
    m_bBoss = reader.ReadByte() != 0;
    m_snapshotPose.Read(reader, GetTransform());
    m_bInitCollision = false;
    GameObject* self = GetGameObject();
    self->SetName("figure");
    self->SetTag("t_fig");
    self->SetActive(true);
    if (m_bBoss) {
        GameUtility::SetChildObjectActive(self, "hat", false);
    } else if (GameObject* crown = self->FindChild("crown")) {
        crown->SetActive(false);
    }
    SetEnabled(false);
}

void FigureMonster::BirthForViewer(engine::Transform* parent) {
    GameObject* self = GetGameObject();
    GameUtility::SetLayerRecursively(self, viewerlayer);
    self->SetActive(true);
    self->SetParent(parent ? parent->GetGameObject() : nullptr, false);
    // Set after the reparenting, so the figure sits at the parent's origin with its rotation and
    // scale, whatever pose it had before.
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    if (GameObject* crown = self->FindChild("crown")) {
        crown->SetActive(false);
    }
    if (engine::RigidBody* body = self->GetComponent<engine::RigidBody>()) {
        // With gravity on, the figure would fall out of its place in the viewer.
        body->SetUseGravity(false);
    }
    SetEnabled(false);
}

void FigureMonster::OnCollisionEnter(const engine::Collision& collision) {
    if (!m_bInitCollision) {
        return;
    }
    m_bInitCollision = false;
    // Without a reported contact point the blast centres on the figure itself.
    const glm::vec3 p =
        collision.ContactCount() > 0 ? collision.GetContact(0).point : GetTransform().Position();
    // The push goes by collider, so a body with two colliders in range is pushed twice; objects
    // without a RigidBody are skipped.
    for (engine::Collider* c : engine::Physics::OverlapSphere(p, defexp_radius)) {
        GameObject* obj = c->GetGameObject();
        if (engine::RigidBody* body = obj ? obj->GetComponent<engine::RigidBody>() : nullptr) {
            body->AddExplosionForce(defexp_power, p, defexp_radius);
        }
    }
    // The landing blast (100) ends by itself.
    if (GameManager* gm = GameManager::Manager) {
        if (GameObject* blast = gm->CreateEffect(100)) {
            blast->GetTransform().SetPosition(p);
        }
        gm->PlaySound("monexp");
    }
}
