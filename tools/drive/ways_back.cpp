#include "drive/ways_back.h"

namespace dv::drive {

bool closeEditors(Player& player, const std::function<void(const std::string&)>& tapped, int tries) {
    constexpr int PAUSE_FRAMES = 120;
    for (int attempt = 0; attempt < tries && !player.reach(LEAVE_BUTTON); ++attempt) {
        for (const char* close : EDITOR_CLOSE_BUTTONS) {
            // What one tap closes may uncover or hide the next button, so each is looked for afresh.
            if (player.reach(close)) {
                if (tapped) {
                    tapped(close);
                }
                player.tap(std::string(close));
            }
        }
        player.wait(PAUSE_FRAMES);
    }
    return player.reach(LEAVE_BUTTON).isSome();
}

} // namespace dv::drive
