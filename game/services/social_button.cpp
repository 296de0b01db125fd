/*
 * Opens the button's configured link through the platform's address opener when pressed.
 */
#include "game/services/social_button.h"

#include "platform/device/address_opener.h"

void SocialButton::OnSocialButtonClick() { platform::device::AddressOpener::OpenURL(link); }
