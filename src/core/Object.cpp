#include "core/Object.h"

namespace core {

Object::Object() : life_(std::make_shared<LifeState>()) {}

Object::~Object() { life_->alive = false; }

std::optional<Value> Object::getProperty(std::string_view) const { return std::nullopt; }

bool Object::setProperty(std::string_view, const Value&) { return false; }

}  // namespace core
