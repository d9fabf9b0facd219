#pragma once
// What the three mode explanations share: a page (texts and a prompt that
// ends it at a tap, the cover kept; the first page fades the cover in), the
// last page (its end clears the cover so the board shows) and the closing
// step, 1000 ms after the last tap, whose action `finish` returns the live
// flags to normal play, begins the level, stores the mode's "explained"
// flag where it has one and ends the tutorial.

#include <functional>
#include <initializer_list>

#include "core/Value.h"
#include "gridvale/data/TutScriptRow.h"

namespace gridvale::data {

class TutExplanation {
public:
    TutExplanation() = delete;

    // A page; procDelay 0 marks the first, which shows the cover.
    static TutScriptRow page(int procDelay, std::initializer_list<TutText> texts, int btnY);
    static TutScriptRow lastPage(int procDelay, std::initializer_list<TutText> texts, int btnY);
    static TutScriptRow closing(const core::Value& action);
    static void finish(const std::function<void()>& markExplained);
};

}  // namespace gridvale::data
