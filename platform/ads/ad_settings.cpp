/*
 * Reads the service's settings at each call without caching, texts through one helper and
 * range-checked numbers through another.
 */
#include "platform/ads/ad_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace platform::ads {
namespace {

// An unset key reads as empty text, which for the failure settings means no failure.
std::string Text(const char* key) {
    return engine::Settings::Has(key) ? engine::Settings::GetString(key) : std::string();
}

// Both bounds are allowed: a load delay of 60 is taken, while 61 logs an error and gives 0.5.
double Number(const char* key, double fallback, double low, double high) {
    if (!engine::Settings::Has(key)) return fallback;
    const double v = engine::Settings::GetNumber(key);
    // NaN would pass both comparisons, so finiteness is tested apart.
    if (!std::isfinite(v) || v < low || v > high) {
        engine::LogError(std::string("Setting ") + key + " = " + engine::Settings::GetString(key) +
                         " is outside " + std::to_string(low) + " to " + std::to_string(high) +
                         "; the advertisements use " + std::to_string(fallback));
        return fallback;
    }
    return v;
}

}  // namespace

std::string AdSettings::GameId() { return Text("ads.gameId"); }
double AdSettings::FillRate() { return Number("ads.fillRate", 1, 0, 1); }
double AdSettings::LoadDelaySeconds() { return Number("ads.loadDelaySeconds", 0.5, 0, 60); }
double AdSettings::InitDelaySeconds() { return 0.05; }
std::string AdSettings::LoadFailure() { return Text("ads.loadFailure"); }
std::string AdSettings::ShowFailure() { return Text("ads.showFailure"); }
std::string AdSettings::InitFailure() { return Text("ads.initFailure"); }
double AdSettings::CountdownSeconds() { return Number("ads.countdownSeconds", 5, 1, 60); }
double AdSettings::EarlyCloseSeconds() {
    const double v = Number("ads.earlyCloseSeconds", -1, -1, 3600);
    // Every negative value in range becomes -1, so -0.5 also means off, while 0 closes on the
    // panel's first update.
    return v < 0 ? -1 : v;
}

}  // namespace platform::ads
