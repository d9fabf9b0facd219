#include "kv/ol/vor/core/KvCaller.h"


namespace kv::ol::vor::core {

KvCaller::KvCaller(const ::core::Value& value) {
    if (::core::Object* object = value.asObject()) {
        key_ = objectKey(*object);
        hubKey_ = objectHubKey(*object);
    } else {
        key_ = unknownKey(value);
        hubKey_ = key_;
    }
}

std::string KvCaller::objectHubKey(const ::core::Object& object) {
    // No text key holds "@": it cannot be mistaken for one.
    return "@" + std::to_string(object.serial());
}

std::string KvCaller::className() const { return key_.substr(0, key_.find('#')); }

std::string KvCaller::idText(const ::core::Value& id) {
    if (id.isText()) return id.asText();
    return id.toString();
}

std::string KvCaller::objectKey(const ::core::Object& object) {
    std::string key = KvClassName::of(typeid(object)) + "#";
    if (auto id = object.getProperty("id")) key += idText(*id);
    return key;
}

std::string KvCaller::unknownKey(const ::core::Value& value) {
    std::string key = "UnknownType#";
    if (const auto& record = value.asRecord()) {
        if (const ::core::Value* id = record->find("id")) key += idText(*id);
    }
    return key;
}

}  // namespace kv::ol::vor::core
