#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/ui/selectable.h"
#include "game/economy/meters.h"
#include "game/profile/local_time.h"
#include "game/progression/quests_database.h"
#include "game/progression/reward_icons.h"
#include "game/progression/reward_sparkle.h"
#include "game/ui/right_to_left_text.h"

// The quests panel: a card for each of the first four quests open for this player, with its
// reward, its window and where it stands, and the secret-word form. The panel is built once, when
// the menu scene opens; a quest rewarded meanwhile leaves its card until the next visit.
//
// The card template is the panel's first child. A card's parts by child position:
//   0 reward icon (image), 0/0 reward amount (text)
//   1/0/0 progress group (image), 1/0/0/0 its fill (the part still to go), 1/0/0/2 current value
//   1/0/1 secret-word group
//   1/1/0 name, 1/1/1 description (right-to-left texts), 1/1/2 remaining time (text)
//   3 keep-a-score group, 3/2 its current value (right-to-left text)
class Quests : public engine::Component, public RewardIcons {
  public:
    std::shared_ptr<const QuestsDatabase> questsDB;
    // RewardedAds.AdRequest(type) of the scene: type 4 plays an advertisement whose earned reward
    // calls AdServed. Empty when the scene has no advertisements.
    std::function<void(int type)> requestRewardedAd;
    engine::Ref<Meters> meters;
    engine::Ref<engine::GameObject> entryForm;
    engine::Ref<engine::GameObject> checkButton;
    engine::Ref<engine::GameObject> form;
    engine::Ref<engine::GameObject> gemWinPanel;
    engine::Ref<engine::GameObject> statsPanel;
    engine::Ref<engine::GameObject> infoPopup;
    engine::Ref<RightToLeftText> infoTitle, infoDesc;  // of the secret-word form
    engine::Ref<engine::InputField> secretWordInput;
    engine::Ref<engine::Button> actionButton;
    engine::Ref<RewardSparkle> fx;  // plays when coins are granted
    // Canvas units from one card to the next; the first card takes the template's place.
    engine::Vec2 cardSpacing{0, -240};

    std::vector<int32_t> quests;  // the quests shown, in table order
    int32_t weekIndex = -1;       // week of the secret words; -1 when the start cannot be read
    LocalTime::Moment StartDateTime{}, currentDatetime{}, joinedDateTime{};
    double elapsedDays = 0;
    int32_t adRequest = 0;  // quest whose reward waits for an advertisement

    void Start() override;

    // Holds the typed text against the word of the week, exactly as typed.
    void CheckSecretPassword(int item);
    // Grants quest `adRequest`; the advertisement calls it once its reward is earned.
    void AdServed();
    void QuestReward(int item);

    static constexpr int kCardsShown = 4;

  private:
    void SetQuests();
    void FillCard(engine::GameObject& card, int index);
};
