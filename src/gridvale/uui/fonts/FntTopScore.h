#pragma once
// The main menu's small lists: the top scores of a mode, one a line, or the
// game's supporters. A field of the given width and 124 high placed by its
// top-left corner, in the font "11px16intro", white, aligned left and top;
// it never takes touches.
//
// update: with the empty prefix the entries as whole numbers with thousands
// separators (fraction dropped), with any other prefix ("WAVE ") as numbers
// with at least two decimals after the prefix; an absent entry counts as 0,
// and a value that shows as "0" or "0.00" leaves its line empty. Every line
// ends with a line break; a null list shows nothing.
//
// setDonators: the first eight supporters as "<rank>. <NAME>", one a line
// (no break after the last), each name as FntText::shownName gives it (only
// the field `username` is read). A null list (the request still running)
// shows "Loading..."; an empty one (a failed, refused or unreadable request)
// shows "NOT AVAILABLE".

#include <string>

#include "core/Value.h"
#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class FntTopScore : public platform::TextField {
public:
    static constexpr const char* LOADING = "Loading...";
    static constexpr const char* UNAVAILABLE = "NOT AVAILABLE";
    static constexpr int kMostSupporters = 8;
    static constexpr int kLongestName = 20;

    FntTopScore(int x, int y, int size = 18, int width = 124, const std::string& prefix = "");

    void update(const core::ListPtr& scores);
    void setDonators(const core::ListPtr& supporters);

    std::string prefix;
};

}  // namespace gridvale::uui::fonts
