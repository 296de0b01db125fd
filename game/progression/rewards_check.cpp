/*
 * Pays out the rewards that depend on the player's profile: quest offers, the end of the gold
 * status and the free gem. Start launches three routines whose waits set their order: the quest
 * list is filled after 2 seconds, and the first offer pass reads it after 5. A qualifying quest
 * passes from the panel to a claim, then to QuestReward, either directly or by way of adRequest
 * and an advertisement. The marks in completedQuests tie these steps together, since a nonzero
 * mark keeps a quest from being listed, offered or paid again.
 */
#include "game/progression/rewards_check.h"

#include <chrono>
#include <string>

#include "engine/log.h"
#include "game/economy/meters.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"
#include "game/progression/quest_rules.h"
#include "game/progression/reward_sparkle.h"
#include "game/progression/stored_moment.h"
#include "platform/arabic/shaper.h"

using QuestsSystem::Quest;
using QuestsSystem::QuestType;
using QuestsSystem::RewardType;
using QuestsSystem::ScoreType;

namespace {

// The VIP reward lasts this long whatever the quest's rewardAmount, which is only displayed for
// that kind.
constexpr auto kGoldStatus = std::chrono::days(7);
constexpr auto kFreeGemEvery = std::chrono::days(30);

// An empty reference is skipped, so a scene may leave out panels it does not use.
void Show(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// The marks of a profile may be fewer than the quests of the table, so both sizes bound the index:
// with 12 quests and 10 marks, 9 passes and 10 does not.
bool InRange(const Player& p, const QuestsDatabase& db, int i) {
    return i >= 0 && i < db.questsCount() && i < static_cast<int>(p.completedQuests.size());
}

}  // namespace

void RewardsCheck::Awake() {
    Player* p = Player::instance.get();
    if (!p) return;
    // A start moment that cannot be read is taken as none and starts now: quests of later days
    // wait, none opens early.
    if (!ReadStoredMoment(p->Day_Joined.value_or(""), "Day_Joined")) {
        p->Day_Joined = LocalTime::NowString();
        p->SavePlayerData();
    }
}

// Routines still running are stopped first; otherwise a second start would leave two loops of each
// kind.
void RewardsCheck::Start() {
    StopAllCoroutines();
    StartCoroutine(BuildActiveList());
    StartCoroutine(OfferLoop());
    StartCoroutine(FreeGem());
}

engine::Routine RewardsCheck::BuildActiveList() {
    co_await engine::WaitForSeconds{2};
    Player* p = Player::instance.get();
    if (!p || !questsDB) co_return;
    currentDatetime = LocalTime::Now();
    // Without a readable moment both fields keep their former values, and elapsedDays begins at 0.
    if (const auto joined = ReadStoredMoment(p->Day_Joined.value_or(""), "Day_Joined")) {
        joinedDateTime = *joined;
        elapsedDays = DaysBetween(joinedDateTime, currentDatetime);
        engine::Log("Elapsed days: " + std::to_string(elapsedDays));
    }
    const auto completed = p->completedQuests;
    for (int i = 0; i < questsDB->questsCount() && i < static_cast<int>(completed.size()); ++i) {
        if (completed[static_cast<size_t>(i)] != 0) continue;
        const Quest& q = questsDB->quests[static_cast<size_t>(i)];
        // Each quest by its own kind of window. A keep-a-score quest stays listed once its window
        // has closed: that is when it can be rewarded.
        const bool open = quest_rules::WindowOpen(q, currentDatetime, elapsedDays);
        const bool closedKeep = q.questType == QuestType::KeepAScore &&
                                quest_rules::WindowClosed(q, currentDatetime, elapsedDays);
        // Stores the index, not the quest, because the same number finds its mark in
        // completedQuests and is handed on to the claim.
        if (open || closedKeep) quests.push_back(i);
    }
}

engine::Routine RewardsCheck::OfferLoop() {
    co_await engine::WaitForSeconds{5};
    while (true) {
        OfferPass();
        co_await engine::WaitForSeconds{1};
        UpdateGoldStatus();
        co_await engine::WaitForSeconds{10};
    }
}

void RewardsCheck::OfferPass() {
    Player* p = Player::instance.get();
    if (!p || !questsDB) return;
    const LocalTime::Moment now = LocalTime::Now();
    for (const int32_t i : quests) {
        // The list is not trimmed after a claim, so the mark is looked up again at each pass.
        if (!InRange(*p, *questsDB, i) || p->completedQuests[static_cast<size_t>(i)] != 0) continue;
        const Quest q = questsDB->GetQuest(i);
        if (q.questType != QuestType::ReachAScore && q.questType != QuestType::KeepAScore) continue;
        const std::optional<float> value = quest_rules::Statistic(q.scoreType, *p);
        if (!value) {
            engine::Log("Incorrect score type.");
            continue;
        }
        // The days are counted afresh here instead of taken from elapsedDays, so a window that
        // closes while the menu is open is noticed at the next pass.
        if (q.questType == QuestType::KeepAScore &&
            !quest_rules::WindowClosed(q, now, DaysBetween(joinedDateTime, now)))
            continue;
        // Meeting the target exactly is enough: a reachScore of 500 qualifies at 500.
        if (q.reachScore <= *value) {
            if (q.scoreType == ScoreType::PlayTime)
                engine::Log(std::to_string(q.reachScore) + " " + std::to_string(*value));
            // Each qualifying quest opens the panel in turn: it ends showing the last one, and the
            // others come up again at the next pass.
            OpenRewardPanel(i);
        }
    }
}

void RewardsCheck::OpenRewardPanel(int i) {
    const Quest q = questsDB->GetQuest(i);
    if (claimButton) {
        // The panel is opened again at every pass while a quest waits; without clearing, listeners
        // would pile up and one press would claim several times, or claim quests shown earlier.
        claimButton->onClick.RemoveAllListeners();
        engine::Ref<RewardsCheck> self(this);
        claimButton->onClick.AddListener([self, i] {
            if (RewardsCheck* check = self.get()) check->RequestClaim(i);
        });
    }
    // This is a plain Text, so the caption is shaped here; the RightToLeftText fields below are
    // given their strings unshaped.
    if (claimButtonText) claimButtonText->text = platform::arabic::Fix("تحصيل", true, true);
    Show(noMoreRewardsPanel, false);
    Show(rewardsNotification, true);
    Show(rewardsPanel, true);
    if (rewardTitle) rewardTitle->SetText("مبروك!");
    if (rewardAmountText) rewardAmountText->SetText("+" + std::to_string(q.rewardAmount));
    // A kind without a picture is logged and the panel still opens, with the image it had before.
    if (engine::SpritePtr icon = IconOf(q.rewardType); icon && rewardImage)
        rewardImage->sprite = icon;
    else if (!icon)
        engine::Log("Incorrect score type.");
    Show(rewardsCanvas, true);
}

void RewardsCheck::RequestClaim(int i) {
    Player* p = Player::instance.get();
    if (!p) return;
    // With no advertisement ready, or none in the scene, the claim is paid at once.
    if (!p->adsReady || !requestRewardedAd) {
        QuestReward(i);
        return;
    }
    // Set before the request, so that AdServed finds the right quest however soon it is called.
    adRequest = i;
    requestRewardedAd(5);
}

void RewardsCheck::AdServed() { QuestReward(adRequest); }

void RewardsCheck::QuestReward(int i) {
    Player* p = Player::instance.get();
    if (!p || !questsDB || !InRange(*p, *questsDB, i)) {
        engine::LogError("Quest reward: no quest " + std::to_string(i));
        return;
    }
    // A claim button pressed twice, or a late advertisement reward: a quest pays once.
    if (p->completedQuests[static_cast<size_t>(i)] != 0) {
        engine::Log("Quest " + std::to_string(i) + " was rewarded already");
        return;
    }
    Show(noMoreRewardsPanel, true);
    Show(rewardsNotification, false);
    Show(rewardsPanel, false);
    Show(rewardsCanvas, false);
    Show(checkButton, false);
    Show(form, false);

    const Quest q = questsDB->GetQuest(i);
    const std::string amount = std::to_string(q.rewardAmount);
    // Shared by the kinds that report through the information popup; gems have their own panel
    // instead.
    auto tell = [this](const std::string& text) {
        if (infoDesc1) infoDesc1->SetText(text);
        if (infoTitle) infoTitle->SetText("مبروك!");
        Show(infoPopup, true);
    };
    switch (q.rewardType) {
        case RewardType::VIP:
            p->VIP = true;
            // The end moment has to go with the flag, because UpdateGoldStatus later overwrites
            // VIP with the answer of GoldStatusLasts.
            p->End_Temp_VIP = LocalTime::ToString(LocalTime::Now() + kGoldStatus);
            tell("ربحت اشتراك ذهبي مؤقت");
            break;
        case RewardType::Gem:
            AddToCounter(p->gems, q.rewardAmount);
            Show(statsPanel, false);
            Show(gemWinPanel, true);
            break;
        case RewardType::Health:
            // Lives are kept in the profile's metal counter.
            AddToCounter(p->metal, q.rewardAmount);
            tell("ربحت " + amount + " أرواح");
            break;
        case RewardType::Coins:
            AddToCounter(p->coins, q.rewardAmount);
            if (fx) fx->Play();
            tell("ربحت " + amount + " قطعة نقود");
            break;
        case RewardType::Ads:
            // This counter holds a number of games without advertisements, not a length of time.
            AddToCounter(p->adFree, q.rewardAmount);
            tell("ربحت " + amount + " ألعاب بدون إعلانات");
            break;
        default:
            engine::Log("Incorrect reward type.");
            break;
    }
    // Marked before the save, so that a single write keeps the reward and its mark together.
    p->completedQuests[static_cast<size_t>(i)] = 1;
    p->SavePlayerData();
    if (meters) meters->UpdateMeters();
}

void RewardsCheck::UpdateGoldStatus() {
    Player* p = Player::instance.get();
    if (!p) return;
    ReadStoredMoment(p->End_Temp_VIP.value_or(""), "End_Temp_VIP");  // an unreadable one is told
    const bool on = p->GoldStatusLasts(LocalTime::Now());
    // The profile is written only when the status changes, not on every round of the loop.
    if (on == p->VIP) return;
    p->VIP = on;
    // Kept at once, so the next launch does not open every song for the first seconds again.
    p->SavePlayerData();
}

engine::Routine RewardsCheck::FreeGem() {
    co_await engine::WaitForSeconds{30};
    while (true) {
        GrantFreeGemIfDue();
        co_await engine::WaitForSeconds{300};
    }
}

void RewardsCheck::GrantFreeGemIfDue() {
    Player* p = Player::instance.get();
    if (!p) return;
    const LocalTime::Moment now = LocalTime::Now();
    const auto due = ReadStoredMoment(p->Reward_Gem_Datetime.value_or(""), "Reward_Gem_Datetime");
    if (!due) {
        // No readable due moment: the count starts again as a new player's does, gem-free.
        p->Reward_Gem_Datetime = LocalTime::ToString(now + kFreeGemEvery);
        p->SavePlayerData();
        return;
    }
    // The due moment itself already counts as due.
    if (now < *due) return;
    AddToCounter(p->gems, 1);
    Show(gemWinPanel, true);
    const std::string shaped = platform::arabic::Fix(std::to_string(p->gems), true, true);
    // The same total appears in four texts, and those the scene lacks are skipped.
    for (auto* text : {gemsCounter.get(), gemsCounterFace.get(), otherGemCounterText.get(),
                       otherGemCounterTextFace.get()})
        if (text) text->text = shaped;
    // The next gem is counted from this grant, not from the old due moment: one due on day 30 but
    // granted on day 95 is a single gem, and the next falls due on day 125.
    p->Reward_Gem_Datetime = LocalTime::ToString(now + kFreeGemEvery);
    p->SavePlayerData();
    if (meters) meters->UpdateMeters();
}
