#pragma once
#include <string>

#include "engine/component.h"

// Puts one fixed Arabic text, shaped, into the plain text widget on its object, and into the
// widget of its first child as well: that child is the shadow or outline laid under the text and
// must show exactly the same letters.
class ArabicText : public engine::Component {
  public:
    bool notApplyToChild = false;  // leave the first child alone
    std::string arabicText;        // in reading order, as typed
    bool tash = true;              // keep the diacritics
    bool nums = true;              // digits as Arabic-Indic digits

    void Start() override;
};
