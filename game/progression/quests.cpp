/*
 * Decides in Start which quests are open to this player, then lays out cards for the first of
 * them. A secret-word card also arms the panel's form and button; a press goes to
 * CheckSecretPassword, which pays at once or first asks for an advertisement whose reward returns
 * through AdServed. Both ways end in QuestReward, which changes the profile and the panel. Quests
 * travel between these methods as table indices, the same numbers that index the profile's
 * completedQuests. Start must come first, since the cards and the word check rely on the week and
 * day count it works out.
 */
#include "game/progression/quests.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/economy/meters.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"
#include "game/progression/quest_rules.h"
#include "game/progression/reward_sparkle.h"
#include "game/progression/stored_moment.h"
#include "platform/arabic/shaper.h"

using QuestsSystem::Quest;
using QuestsSystem::QuestDateType;
using QuestsSystem::QuestType;
using QuestsSystem::RewardType;
using QuestsSystem::ScoreType;

namespace {

std::string Shaped(const std::string& text) { return platform::arabic::Fix(text, true, true); }

void Show(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// A part of the card by its child positions; nothing when the card lacks it.
engine::GameObject* Part(engine::GameObject& card, std::initializer_list<int> path) {
    // The path is walked one level at a time: {1, 1, 0} means child 1, then its child 1, then that
    // one's child 0. A missing step ends the walk, so callers can skip parts a card does not have.
    engine::GameObject* at = &card;
    for (int index : path) {
        at = at->GetChild(index);
        if (!at) return nullptr;
    }
    return at;
}

template <class T>
T* PartComponent(engine::GameObject& card, std::initializer_list<int> path) {
    engine::GameObject* part = Part(card, path);
    return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace

void Quests::Start() {
    Player* p = Player::instance.get();
    if (!p || !questsDB) return;
    // Read once, so the week, the player's day count and the window tests all refer to the same
    // moment.
    currentDatetime = LocalTime::Now();
    if (const auto start =
            ReadStoredMoment(questsDB->machineStartDateTaime, "machineStartDateTaime")) {
        StartDateTime = *start;
        engine::Log("MACHINE START DATE TIME IS: " + LocalTime::ToString(StartDateTime));
        weekIndex = quest_rules::WeekIndex(StartDateTime, currentDatetime);
        engine::Log("Week Index is: " + std::to_string(weekIndex));
    }
    // Without a readable start moment of the player, the player's days count from now.
    joinedDateTime =
        ReadStoredMoment(p->Day_Joined.value_or(""), "Day_Joined").value_or(currentDatetime);
    // Fractions of a day count, so a window opens at the hour the player joined and not at
    // midnight.
    elapsedDays = DaysBetween(joinedDateTime, currentDatetime);

    const auto completed = p->completedQuests;
    // Bounded by both lengths: a quest beyond the end of the player's completion list is not
    // offered, as there would be no place to mark it done.
    for (int i = 0; i < questsDB->questsCount() && i < static_cast<int>(completed.size()); ++i) {
        if (completed[static_cast<size_t>(i)] != 0) continue;
        // Indices are collected in table order, so when more quests are open than there are cards,
        // the earlier entries of the table win.
        if (quest_rules::WindowOpen(questsDB->quests[static_cast<size_t>(i)], currentDatetime,
                                    elapsedDays))
            quests.push_back(i);
    }
    SetQuests();
}

// Child 0 serves as the template for the cards and is destroyed at the end, so this builds the
// list once; a second call would not find the template again.
void Quests::SetQuests() {
    engine::Log("Setting Quests");
    engine::GameObject* card = gameObject().GetChild(0);
    if (!card) return;
    // Hidden at once: it is destroyed at the end of the frame, and must not be drawn before.
    card->SetActive(false);
    const int shown = std::min(static_cast<int>(quests.size()), kCardsShown);
    for (int k = 0; k < shown; ++k) {
        engine::GameObject& copy = engine::Instantiate(*card, &gameObject());
        copy.name = "Quest" + std::to_string(k);
        // Card 0 takes the template's place and each later one moves a further step: a spacing of
        // (0, -200) puts card 2 at an offset of (0, -400).
        copy.transform.localPosition =
            card->transform.localPosition + engine::Vec3(cardSpacing.x * k, cardSpacing.y * k, 0);
        FillCard(copy, quests[static_cast<size_t>(k)]);
        // Shown only after its texts and images are filled.
        copy.SetActive(true);
    }
    engine::Destroy(*card);
}

void Quests::FillCard(engine::GameObject& card, int index) {
    // Relies on Start having found both the player and the table; neither is tested again here.
    const Quest q = questsDB->GetQuest(index);
    if (auto* icon = PartComponent<engine::Image>(card, {0})) {
        if (engine::SpritePtr sprite = IconOf(q.rewardType))
            icon->sprite = sprite;
        else
            engine::Log("Incorrect score type.");
    }
    if (auto* amount = PartComponent<engine::Text>(card, {0, 0}))
        amount->text = Shaped("+" + std::to_string(q.rewardAmount));
    if (auto* name = PartComponent<RightToLeftText>(card, {1, 1, 0})) name->SetText(q.Name);
    if (auto* text = PartComponent<RightToLeftText>(card, {1, 1, 1})) text->SetText(q.description);

    if (engine::GameObject* remaining = Part(card, {1, 1, 2})) {
        // A hidden line also skips the work of formatting its text.
        if (q.hideTime) {
            remaining->SetActive(false);
        } else if (auto* label = remaining->GetComponent<engine::Text>()) {
            if (q.questDateType == QuestDateType::PlayerDate) {
                label->text = Shaped(quest_rules::RemainingDaysText(q.endOnDay, elapsedDays));
            } else if (const auto end = ReadStoredMoment(q.endDate, "Quest endDate")) {
                // Counted from the whole second, as the moments are kept.
                const auto now = std::chrono::floor<std::chrono::seconds>(currentDatetime);
                label->text = Shaped(quest_rules::EndDateText(*end - now));
            }
        }
    }

    engine::GameObject* progress = Part(card, {1, 0, 0});
    engine::GameObject* secret = Part(card, {1, 0, 1});
    if (progress)
        if (auto* image = progress->GetComponent<engine::Image>()) image->fillAmount = 1;
    switch (q.questType) {
        case QuestType::ReachAScore: {
            const std::optional<float> value =
                quest_rules::Statistic(q.scoreType, *Player::instance);
            if (!value) {
                engine::Log("Incorrect score type.");
                break;
            }
            if (progress) progress->SetActive(true);
            if (secret) secret->SetActive(false);
            if (auto* text = PartComponent<engine::Text>(card, {1, 0, 0, 2}))
                text->text = Shaped(quest_rules::ValueText(q.scoreType, *value));
            // The fill is the part still missing, so it shrinks as the statistic grows: 250 of
            // 1000 gives 0.75, and 1000 or more gives 0. A target of 0 or less gives 0 without
            // dividing.
            if (auto* fill = PartComponent<engine::Image>(card, {1, 0, 0, 0}))
                fill->fillAmount =
                    q.reachScore > 0 ? std::clamp(1 - *value / q.reachScore, 0.0f, 1.0f) : 0.0f;
            break;
        }
        case QuestType::KeepAScore: {
            const std::optional<float> value =
                quest_rules::Statistic(q.scoreType, *Player::instance);
            if (!value) {
                engine::Log("Incorrect score type.");
                break;
            }
            // This kind has its own part of the card, child 3, which shows the current value with
            // no fill towards the target.
            if (engine::GameObject* keep = Part(card, {3})) keep->SetActive(true);
            if (auto* text = PartComponent<RightToLeftText>(card, {3, 2}))
                text->SetText(quest_rules::ValueText(q.scoreType, *value));
            break;
        }
        case QuestType::SecretWord: {
            if (secret) secret->SetActive(true);
            if (progress) progress->SetActive(false);
            // The form and the button belong to the panel, not to the card, so they can serve one
            // secret-word quest at a time. The windows in the quest table meet end to start, which
            // keeps two of them from being open together.
            Show(form, true);
            Show(entryForm, true);
            Show(checkButton, true);
            if (actionButton) {
                // Clears listeners added earlier, so that one press runs one check.
                actionButton->onClick.RemoveAllListeners();
                // The listener holds a reference instead of a bare pointer, because the button may
                // outlast this component. It captures the table index, which QuestReward needs,
                // and not the card's place on the panel.
                engine::Ref<Quests> self(this);
                actionButton->onClick.AddListener([self, index] {
                    if (Quests* quests = self.get()) quests->CheckSecretPassword(index);
                });
            }
            if (infoTitle) infoTitle->SetText(q.Name);
            if (infoDesc) infoDesc->SetText(q.description);
            break;
        }
        default:
            break;  // shown only: nothing in the game completes it
    }
}

// Compares the typed text with the word of the week worked out in Start. No word for the week
// counts as a wrong answer, and a missing input field counts as empty text.
void Quests::CheckSecretPassword(int item) {
    Player* p = Player::instance.get();
    if (!p || !questsDB) return;
    const std::optional<std::string> word = quest_rules::WordOfWeek(*questsDB, weekIndex);
    const std::string typed = secretWordInput ? secretWordInput->text() : std::string();
    // Exactly as typed: a trailing space or another letter case is another word.
    if (!word || typed != *word) {
        if (infoDesc) infoDesc->SetText("الكلمة السرية غير صحيحة!");
        return;
    }
    // Without a loaded advertisement, or a way to request one, the right word pays immediately, so
    // the reward does not depend on advertisements.
    if (!p->adsReady || !requestRewardedAd) {
        QuestReward(item);
        return;
    }
    // Stored before the request, so AdServed finds the right quest even if the reward arrives
    // while the call is still running.
    adRequest = item;
    requestRewardedAd(4);
}

// Pays the quest that CheckSecretPassword left in adRequest.
void Quests::AdServed() { QuestReward(adRequest); }

// Pays a quest at most once. The index is checked against both the table and the player's
// completion list, as it is used to read the one and write to the other.
void Quests::QuestReward(int item) {
    Player* p = Player::instance.get();
    if (!p || !questsDB || item < 0 || item >= questsDB->questsCount() ||
        item >= static_cast<int>(p->completedQuests.size())) {
        engine::LogError("Quest reward: no quest " + std::to_string(item));
        return;
    }
    // Stops a second payment when the reward callback or the button fires again for the same
    // quest.
    if (p->completedQuests[static_cast<size_t>(item)] != 0) {
        engine::Log("Quest " + std::to_string(item) + " was rewarded already");
        return;
    }
    const Quest q = questsDB->GetQuest(item);
    bool known = true;
    switch (q.rewardType) {
        case RewardType::VIP:
            p->VIP = true;
            p->End_Temp_VIP = LocalTime::ToString(LocalTime::Now() + std::chrono::days(7));
            break;
        case RewardType::Gem:
            AddToCounter(p->gems, q.rewardAmount);
            break;
        case RewardType::Health:
            // Health rewards go to the profile's metal counter.
            AddToCounter(p->metal, q.rewardAmount);
            break;
        case RewardType::Coins:
            AddToCounter(p->coins, q.rewardAmount);
            break;
        case RewardType::Ads:
            AddToCounter(p->adFree, q.rewardAmount);
            break;
        default:
            // An unknown kind pays nothing, so the quest is also left unmarked and the form stays
            // on the screen.
            known = false;
            engine::Log("Incorrect reward type.");
            break;
    }
    if (known) {
        // Marked before saving, so the payment and the mark are written by the same save.
        p->completedQuests[static_cast<size_t>(item)] = 1;
        p->SavePlayerData();
        Show(form, false);
        Show(entryForm, false);
        Show(checkButton, false);
        switch (q.rewardType) {
            case RewardType::VIP:
                if (infoDesc) infoDesc->SetText("مبروك!ربحت اشتراك ذهبي مؤقت\n لمدة أسبوع");
                break;
            case RewardType::Gem:
                // The statistics panel and the information popup are hidden first, leaving the gem
                // panel in their place.
                Show(statsPanel, false);
                Show(infoPopup, false);
                Show(gemWinPanel, true);
                break;
            case RewardType::Coins:
                if (fx) fx->Play();
                break;
            // Lives and advertisement-free games have no effect of their own here; the meters
            // below are refreshed for them too.
            default:
                break;
        }
    }
    if (meters) meters->UpdateMeters();
    p->SavePlayerData();
}
