/*
 * Runs one pooled coin from entry to return. SetTable, DropStart and Read each activate it and set
 * its type, position and rotation; DropEnd undoes look, size and motion and deactivates it, which
 * the next entry relies on. In between, a normal coin plays its shine clip at random intervals
 * through Update and CallbackAniEnd, and Change5Coin or ChangeBigCoin can turn it into a special
 * one. Create must have run first, because it remembers the material that gets restored.
 */
#include "field/DropCoinScript.h"

#include "effects/EffectMoveAutoDelete.h"
#include "field/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/BinaryStream.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(DropCoinScript);

namespace {

constexpr int kMaterial5Coin = 7;
constexpr int kMaterialBig = 8;

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

// The material index of each special coin's look; -1 keeps the coin's own.
int MaterialOf(eCoinType type) {
    // The numbers are positions in GameManager's coin material list, so both must change together.
    switch (type) {
        case eCoinType::eCoinType_2coin:
            return 0;
        case eCoinType::eCoinType_10xp:
            return 1;
        case eCoinType::eCoinType_30xp:
            return 2;
        case eCoinType::eCoinType_wall:
            return 3;
        case eCoinType::eCoinType_coinshower:
            return 4;
        case eCoinType::eCoinType_ice:
            return 5;
        case eCoinType::eCoinType_Q:
            return 6;
        case eCoinType::eCoinType_5coin:
            return kMaterial5Coin;
        case eCoinType::eCoinType_big:
            return kMaterialBig;
        default:
            return -1;
    }
}

}  // namespace

DropCoinScript::DropCoinScript() {
    BindMethod("CallbackAniEnd", &DropCoinScript::CallbackAniEnd);
}

// The copy binds the callback for itself and leaves m_snapshotPose at its default, so it takes
// over no pose record from the source coin.
DropCoinScript::DropCoinScript(const DropCoinScript& other)
    : ComponentT(other),
      m_bInitCollision(other.m_bInitCollision),
      m_fAnimationStartTime(other.m_fAnimationStartTime),
      m_srcmaterial(other.m_srcmaterial),
      m_cointype(other.m_cointype) {
    BindMethod("CallbackAniEnd", &DropCoinScript::CallbackAniEnd);
}

void DropCoinScript::Create() {
    if (auto* renderer = GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true)) {
        // Taken before any special look is applied; otherwise DropEnd would hand a special
        // material to the next normal coin.
        m_srcmaterial = renderer->SharedMaterial();
    }
    if (auto* anim = GetGameObject()->GetComponent<engine::Animation>()) {
        anim->SetEndEvent("coin_ani", "CallbackAniEnd");
    }
}

void DropCoinScript::setMaterial(const std::shared_ptr<engine::Material>& material) {
    auto* renderer = GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (renderer) {
        renderer->SetSharedMaterial(material);
    }
}

void DropCoinScript::scheduleShine() {
    // Game time plus a random 30 to 90 seconds: at 100 the next shine falls between 130 and 190.
    m_fAnimationStartTime = Now() + engine::Random::Range(AniStartMin, AniEndMin);
}

void DropCoinScript::setType() {
    engine::Transform& tm = GetTransform();
    if (m_cointype == eCoinType::eCoinType_def) {
        scheduleShine();
        return;
    }
    if (m_cointype == eCoinType::eCoinType_5coin) {
        tm.SetLocalScale(glm::vec3(1.0f, 5.0f, 1.0f));
    } else if (m_cointype == eCoinType::eCoinType_big) {
        // Multiplies the current scale, so it depends on DropEnd having reset it to 1: a big coin
        // reused at 1.5 would grow to 2.25.
        tm.SetLocalScale(tm.LocalScale() * 1.5f);
    }
    GameManager* gm = GameManager::Manager;
    // An unlisted type gives -1, for which GetCommonMaterial returns null, and the coin keeps the
    // material it has.
    if (auto material = gm ? gm->GetCommonMaterial(MaterialOf(m_cointype)) : nullptr) {
        setMaterial(material);
    }
}

void DropCoinScript::SetTable(const glm::vec3& pos) {
    // Laid coins make no landing sound; only DropStart arms it.
    m_bInitCollision = false;
    engine::GameObject* obj = GetGameObject();
    obj->SetTag("t_coin");
    obj->SetActive(true);
    GetTransform().SetLocalPosition(pos);
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_cointype = eCoinType::eCoinType_def;
    scheduleShine();
}

void DropCoinScript::DropStart(const glm::vec3& pos, eCoinType cointype) {
    m_bInitCollision = true;
    engine::GameObject* obj = GetGameObject();
    obj->SetTag("t_coin");
    obj->SetActive(true);
    GetTransform().SetLocalPosition(pos);
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_cointype = cointype;
    setType();
}

void DropCoinScript::Write(engine::BinaryWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(ToInt(m_cointype)));
    m_snapshotPose.Write(writer, GetTransform());
}

void DropCoinScript::Read(engine::BinaryReader& reader) {
    // Read in the order Write used, and before setType, which picks size and material from the
    // type.
    m_cointype = static_cast<eCoinType>(reader.ReadByte());
    m_snapshotPose.Read(reader, GetTransform());
    m_bInitCollision = false;
    engine::GameObject* obj = GetGameObject();
    obj->SetTag("t_coin");
    obj->SetActive(true);
    setType();
}

void DropCoinScript::DropEnd() {
    engine::GameObject* obj = GetGameObject();
    if (auto* anim = obj->GetComponent<engine::Animation>(); anim && anim->IsPlaying()) {
        anim->Stop();
    }
    if (m_cointype == eCoinType::eCoinType_5coin || m_cointype == eCoinType::eCoinType_big) {
        GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    setMaterial(m_srcmaterial);
    if (auto* body = obj->GetComponent<engine::RigidBody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    m_fAnimationStartTime = std::numeric_limits<float>::max();
    obj->SetActive(false);
}

bool DropCoinScript::changeCoin(eCoinType type, int material, std::string_view clip, int effect) {
    const glm::vec3 pos = GetTransform().LocalPosition();
    // Only a normal coin well on the field changes: y above 0, z below 6.8 and x from -3 to 3. A
    // coin at (2, 0.5, 6.5) passes, the same coin at z 6.8 is refused, and nothing has been
    // altered yet when false is returned.
    if (m_cointype != eCoinType::eCoinType_def || !(pos.y > SafeY) || !(pos.z < SafeZ) ||
        pos.x < -SafeX || pos.x > SafeX) {
        return false;
    }
    m_cointype = type;
    m_fAnimationStartTime = std::numeric_limits<float>::max();
    auto* anim = GetGameObject()->GetComponent<engine::Animation>();
    if (anim) {
        anim->Stop();
    }
    GameManager* gm = GameManager::Manager;
    if (auto look = gm ? gm->GetCommonMaterial(material) : nullptr) {
        setMaterial(look);
    }
    if (anim) {
        anim->Play(clip);
    }
    if (EffectMoveAutoDelete* eff = gm ? gm->PopEffect(effect) : nullptr) {
        eff->SetStartBottom(glm::vec3(pos.x, 0.0f, pos.z));
    }
    return true;
}

bool DropCoinScript::Change5Coin() {
    return changeCoin(eCoinType::eCoinType_5coin, kMaterial5Coin, "coin_5coin", 3);
}

bool DropCoinScript::ChangeBigCoin() {
    return changeCoin(eCoinType::eCoinType_big, kMaterialBig, "coin_big", 2);
}

// Ends one shine: the clip is stopped, the coin's own material comes back and the time of the next
// shine is drawn. Create ties this to the end of "coin_ani".
void DropCoinScript::CallbackAniEnd(int) {
    if (auto* anim = GetGameObject()->GetComponent<engine::Animation>()) {
        anim->Stop();
    }
    setMaterial(m_srcmaterial);
    scheduleShine();
}

void DropCoinScript::Update() {
    if (m_cointype != eCoinType::eCoinType_def || Now() <= m_fAnimationStartTime) {
        return;
    }
    // Pushed out to the maximum so the clip starts once, not on every frame; CallbackAniEnd sets
    // the next time.
    m_fAnimationStartTime = std::numeric_limits<float>::max();
    if (auto* anim = GetGameObject()->GetComponent<engine::Animation>()) {
        anim->Play();
    }
}

void DropCoinScript::OnCollisionEnter(const engine::Collision&) {
    if (!m_bInitCollision) {
        return;
    }
    m_bInitCollision = false;
    if (GameManager* gm = GameManager::Manager) {
        gm->PlaySound("coindrop");
    }
}
