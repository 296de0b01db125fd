#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

// A hold note's judgement: the data its lane hands it and the `hit` flag that stops its fall.
// The press, drag and release rules of holding a note live with this component as well.
class LongInputControl : public engine::Component {
  public:
    double timeStamp = 0;  // chart time, seconds
    double length = 0;     // length value, negative
    int32_t index = 0;
    bool hit = false;
    bool isStar = false;
    std::vector<engine::Color> Colors;
};
