#pragma once

// What the player is told when an advertisement cannot be had.
namespace ad_texts {

// No advertisement ready when it was asked for.
inline constexpr const char* kNotAvailableTitle = "نعتذر";
inline constexpr const char* kNotAvailableText =
    "الإعلانات غير متوفرة حالياً.. يرجى معاودة التجربة لاحقاً";
// An advertisement that failed to show.
inline constexpr const char* kShowFailedTitle = "نعتذر!";
inline constexpr const char* kShowFailedText = "الإعلانات غير متاحة. يرجى إعادة المحاولة لاحقاً";

}  // namespace ad_texts
