#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/progress.h"

// The progress file's text: one compact JSON object with the six lists in field order.
namespace progress_file {

std::string Encode(const Progress& progress);
// Nothing, with a message, for text that is not JSON, not an object of this shape, or whose
// lists are not all as long as `id`. A missing list reads as empty.
std::optional<Progress> Decode(std::string_view text, std::string* error);

}  // namespace progress_file
