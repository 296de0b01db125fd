#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The statistics screen: the player's lifetime figures counting up from zero, two gauges, and the
// switching between its four panels (statistics, quests, the maker's and more), which sit side by
// side and slide in and out. The figures are read once, when the menu scene opens.
//
// The gauges and the quest bars fill with the part still to go: their image is laid over a full
// ring, so a fill of 1 shows an empty ring.
class StatsController : public engine::Component {
  public:
    // The screen of the running menu; empty while there is none.
    static inline engine::Ref<StatsController> instance;

    engine::Ref<engine::Text> hitsText, bpmText, totalHoursText, totalMinutesText, kingText,
        accuracyText, combosText;
    engine::Ref<engine::Image> hitsRadialFill, kingRadialFill;
    engine::Ref<engine::GameObject> statsPanel, questsPanel, kelvaroPanel, morePanel;
    engine::Ref<engine::GameObject> wiatFive;  // a note that goes once five songs are finished

    int32_t _score = 0, _combo = 0, _all = 0, _ended = 0;
    int32_t panel = 1;    // the panel shown, 1 to 4
    float _duration = 0;  // seconds
    float _bpm = 0;
    float king = 0;
    double _accuracy = 0;  // seconds of mean timing error
    double accuracy = 0;   // percent

    void Awake() override;
    void OnDestroy() override;

    void OnStatsButton() { ShowPanel(1); }
    void OnQuestButton() { ShowPanel(2); }
    void OnKelvaroButton() { ShowPanel(3); }
    void OnMoreButton() { ShowPanel(4); }

    // The count-up of the seven counters from zero.
    void TweenStats();
    // Back to zero and counting up again, as when the statistics come into view once more.
    void StartTween();

    void setScore(float value);
    void setCombo(float value);
    void setKing(float value);
    void setAccuracy(float value);
    void setBpm(float value);
    void setHours(float value);
    void setMinutes(float value);

    // 9,999; 12 . أ from ten thousand; 3 . م from a million.
    static std::string FormatNumber(float value);

  private:
    void ShowPanel(int target);
    engine::GameObject* PanelNumber(int number) const;
};
