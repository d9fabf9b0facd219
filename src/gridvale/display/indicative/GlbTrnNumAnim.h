#pragma once
// The flying turn number of a global action: the amount it still has to
// credit when it lands. This is the least form, holding only what the
// level-state captures and the undo read and call: `Create` adds the
// animation to `LiveData::activeGlbTrnNumAnims` (the list holds it),
// `get_toScore` is the amount still to credit (0 once finalised),
// `finalizeThenDestroy` credits it (to the line acts in a shadow level, to
// the score in the endless mode, else to the turn atoms) and then destroys
// it, and `Destroy` marks it finalised and takes it off the list without
// crediting. Its flight and display join it with the board display.

#include <memory>

#include "core/Object.h"

namespace gridvale::display::indicative {

class GlbTrnNumAnim : public core::Object {
public:
    // A running animation with `amount` to credit, on the list of those in flight.
    static GlbTrnNumAnim* Create(int amount);

    int get_toScore() const { return finalized_ ? 0 : toScore_; }
    void finalizeThenDestroy();
    void Destroy();

    std::optional<core::Value> getProperty(std::string_view name) const override;

private:
    int toScore_ = 0;
    bool finalized_ = false;
};

}  // namespace gridvale::display::indicative
