/*
 * Connects the notice windows to the review flow: Awake() loads the flow's state, Start() may
 * request a review, and Update(), OnGotoReview() and OnApplicationPause() pass events on to it.
 * Windows are looked up by path at each use instead of being kept, so no pointer here can outlive
 * its window.
 */
#include "scenes/SceneNotice.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/ProductSettings.h"
#include "platform/time/Time.h"
#include "ui/MemoWindow.h"
#include "ui/ReviewBonus.h"
#include "ui/ReviewWindow.h"

ENGINE_REGISTER_COMPONENT(SceneNotice);

SceneNotice::SceneNotice() {
    bindMethods();
}

// m_review is left out: a copy begins with a fresh flow and fills it in its own Awake().
SceneNotice::SceneNotice(const SceneNotice& other)
    : ComponentT(other), UpgradeUrl(other.UpgradeUrl), askReview(other.askReview) {
    bindMethods();
}

void SceneNotice::bindMethods() {
    BindMethod("OnGotoReview", &SceneNotice::OnGotoReview);
    BindMethod("OnEscFunc", &SceneNotice::OnEscFunc);
}

void SceneNotice::Fields(engine::FieldVisitor& v) {
    v.Field("UpgradeUrl", UpgradeUrl);
    v.Field("askReview", askReview);
}

template <class T>
T* SceneNotice::Window(const char* name) const {
    const std::string path = std::string(kPanels) + "/" + name;
    engine::GameObject* obj = engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    // Null when the object or its component is missing, a result the callers also hand on to
    // m_review.
    return obj ? obj->GetComponent<T>() : nullptr;
}

void SceneNotice::Awake() {
    GlobalData::GetManager();
    m_review.Load();
}

void SceneNotice::Start() {
    GlobalData* global = GlobalData::GetManager();
    global->bInputDisable = false;
    global->SetQuitObject(GetGameObject(), true);
    engine::Time::SetTimeScale(1.0f);
    if (auto* memo = Window<MemoWindow>("MemoPanel")) {
        memo->CheckFirst();
    }
    // Relies on Load() having run in Awake(): a value other than 0 is left as it is and no new
    // request is made.
    if (askReview && m_review.mReview == 0) {
        m_review.mReview = 100;
    }
}

void SceneNotice::Update() {
    if (engine::Input::BackKeyPressed()) {
        GlobalData::GetManager()->CallQuitObject();
    }
    m_review.Update(Window<ReviewWindow>("ReviewPanel"));
}

void SceneNotice::OnGotoReview() {
    const std::string url =
        UpgradeUrl.empty() ? engine::ProductSettings::Get().storePageUrl : UpgradeUrl;
    m_review.OnGotoReview(Window<ReviewWindow>("ReviewPanel"), url);
}

void SceneNotice::OnApplicationPause(bool paused) {
    // Only the return to the application matters; going into the background is ignored.
    if (!paused) {
        m_review.OnResume(Window<ReviewBonus>("ReviewBonusPanel"));
    }
}
