/*
 * On waking, sets the frame rate and the log switch; a missing "log.enabled" counts as false.
 */
#include "game/ui/application_settings.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/time.h"

void ApplicationSettings::Awake() {
    engine::Application::SetTargetFrameRate(fps);
    engine::LogSettings::enabled =
        engine::Settings::Has("log.enabled") && engine::Settings::GetBool("log.enabled");
}
