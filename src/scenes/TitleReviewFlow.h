#pragma once
// The title's review flow, kept apart so the title scene and the notice test scene share it:
// the player's OK on the review page opens the store page (through the app services, never a
// shell) and remembers when; coming back to the foreground more than 3 s of real time later
// gives the review reward page, once per opening. A quick return gives nothing.
//
// mReview: the stored "weiv" at Load; 2 after leaving for the store page; 3 after coming
// back; 100 asks for the review page on the next Update, which makes it 99. Main thread only.
#include <string>

class ReviewWindow;
class ReviewBonus;

class TitleReviewFlow {
public:
    static constexpr double kAwaySeconds = 3.0;

    int mReview = 0;
    double mReviewTime = 0.0;

    void Load();
    // Every frame.
    void Update(ReviewWindow* page);
    // The review page's OK. Without internet the page closes and nothing else happens.
    void OnGotoReview(ReviewWindow* page, const std::string& storeUrl);
    // The application came back from the background.
    void OnResume(ReviewBonus* bonus);
};
