#pragma once

class SongManager;

// Presses the start panel's button, as a finger would, once the song is ready and the button
// takes presses. Whether it was pressed.
bool PressStartButton(SongManager& song);
