/*
 * Fills one multi-line field with either a list of scores or a ranked list of names. Each call
 * replaces the whole text, so the last call decides what is on show. The prefix also picks the
 * number format of the scores.
 */
#include "gridvale/uui/fonts/FntTopScore.h"

#include <algorithm>

#include "core/Num.h"
#include "gridvale/uui/fonts/FntText.h"
#include "gridvale/util/GameUtil.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
constexpr const char* kFont = "11px16intro";
}

FntTopScore::FntTopScore(int x, int y, int size, int width, const std::string& prefix_)
    : TextField(width, 124, ""), prefix(prefix_) {
    FntText::style(*this, {kFont, static_cast<double>(size), 0xFFFFFF, false, H::LEFT, V::TOP});
    setText("");
    setX(x);
    setY(y);
    update(nullptr);
}

void FntTopScore::update(const core::ListPtr& scores) {
    if (!scores) {
        setText("");
        return;
    }
    format().font = kFont;
    std::string text;
    for (const core::Value& entry : *scores) {
        // Without a prefix the entries 250 and 0 give "250" and an empty line; with "WAVE " an
        // entry of 3.5 gives "WAVE 3.50".
        const std::string value = prefix.empty() ? util::GameUtil::commaCoder(entry.asInt())
                                                 : util::GameUtil::twoDecimalCoder(entry.asFloat());
        if (value != "0" && value != "0.00") text += prefix + value;
        // Added even when the value is left out, so the scores after it keep their rows.
        text += "\n";
    }
    setText(text);
}

void FntTopScore::setDonators(const core::ListPtr& supporters) {
    if (!supporters) {
        setText(LOADING);
        return;
    }
    format().font = kFont;
    if (supporters->empty()) {
        setText(UNAVAILABLE);
        return;
    }
    std::string text;
    // With 12 supporters n is 8, with 3 it is 3, so the index stays inside the list.
    const std::size_t n = std::min<std::size_t>(supporters->size(), kMostSupporters);
    for (std::size_t i = 0; i < n; ++i) {
        const core::RecordPtr& record = (*supporters)[i].asRecord();
        // A null record gives a null name and then empty text; its row still shows the rank, as in
        // "3. ".
        const core::Value name = record ? record->get("username") : core::Value();
        const std::string username = name.isNull() ? "" : name.isText() ? name.asText() : name.toString();
        const std::string shown = FntText::shownName(username, kLongestName);
        if (i > 0) text += "\n";
        text += core::Num::toString(static_cast<int>(i + 1)) + ". " + shown;
    }
    setText(text);
}

}  // namespace gridvale::uui::fonts
