#include "core/Object.h"

#include "core/Spares.h"

namespace core {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

// The life state lies in its shared count's block, so its address stays its
// own while any weak reference to it is left (the hub numbers objects by
// it); the block is used again only after the last one let go.
Object::Object() : life_(std::allocate_shared<LifeState>(spares::KeptBlocks<LifeState>())) {
    life_->serial = nextSerial();
}

Object::~Object() { life_->alive = false; }

std::optional<Value> Object::getProperty(std::string_view) const { return std::nullopt; }

bool Object::setProperty(std::string_view, const Value&) { return false; }

}  // namespace core
