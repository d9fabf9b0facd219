#include "core/Object.h"

namespace core {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : life_(std::make_shared<LifeState>()) { life_->serial = nextSerial(); }

Object::~Object() { life_->alive = false; }

std::optional<Value> Object::getProperty(std::string_view) const { return std::nullopt; }

bool Object::setProperty(std::string_view, const Value&) { return false; }

}  // namespace core
