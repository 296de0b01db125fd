#pragma once
#include <string>
#include <string_view>

#include "engine/ui/text.h"

// The text widget for Arabic as it is stored (song names, quest descriptions, popup messages): it
// takes text in reading order and shows it joined and right to left, with the diacritics kept and
// Arabic-Indic digits, as every text of the game reads. It is drawn as a plain text whose `text`
// holds the shaped lines, so write through SetText, never into `text`: a text written there
// directly is drawn as it stands, letters unjoined and reversed.
//
// With `wrap` on, a paragraph wider than the widget's rectangle is broken between words in reading
// order and each line shaped by itself, so the sentence starts on the first line even where it
// holds numbers or Latin words.
class RightToLeftText : public engine::Text {
  public:
    // Paragraphs of Arabic line up on the right, where reading starts.
    RightToLeftText() { alignment = engine::TextAnchor::MiddleRight; }

    // Shapes at once when the text is showing, so the next drawn frame shows it whichever
    // component set it. A text that is not (its object inactive, or its scene still being built)
    // is shaped when it is next enabled: a screen builds many texts it shows only later or never
    // (a popup's, the tutorial's), and breaking a paragraph into lines measures it word by word.
    // Until then `text` still holds what was shown before.
    void SetText(std::string logical);
    // The text as it was set, in reading order.
    const std::string& GetText() const { return logical_; }

    void OnEnable() override;
    // Lays the text out again when its width, font or wrapping changed.
    void Update() override;

  private:
    void Layout();
    float LineWidth(std::string_view shapedLine) const;

    std::string logical_;
    bool layoutPending_ = false;  // set while not showing, laid out when enabled
    // What the shown lines were laid out for.
    float laidOutWidth_ = 0, laidOutFontSize_ = 0;
    bool laidOutBold_ = false, laidOutWrap_ = false;
};
