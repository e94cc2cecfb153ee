#pragma once
// A small front-end scene ("SceneNotice") that holds the title's notice windows on their own:
// the offline-coin notice, the server bonus, the review question and its reward, the loading
// tips and the ranking page, with the title's review flow. It lets the windows run and be
// looked at before, and apart from, the full title.
//
// On start it brings up the global data, takes the back key, lets the memo check for
// regenerated coins and, when "askReview" is set and the player was never asked, asks for a
// review. Scene fields: "UpgradeUrl" (the store page; empty: the product setting),
// "askReview" (bool, true). Main thread only.
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "scenes/TitleReviewFlow.h"

class ReviewWindow;
class ReviewBonus;

class SceneNotice : public engine::ComponentT<SceneNotice, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneNotice";
    static constexpr const char* kPanels = "/UICamera/PanelManager";

    std::string UpgradeUrl;
    bool askReview = true;
    TitleReviewFlow m_review;

    SceneNotice();
    SceneNotice(const SceneNotice& other);

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void OnGotoReview();
    void OnEscFunc() {}

private:
    void bindMethods();
    template <class T>
    T* Window(const char* name) const;
};
