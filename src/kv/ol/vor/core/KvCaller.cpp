/*
 * Builds the texts that name a caller. A value holding an object only notes its pointer and
 * serial, leaving both keys for their first read; other values get one text at once, used for
 * both.
 */
#include "kv/ol/vor/core/KvCaller.h"


namespace kv::ol::vor::core {

KvCaller::KvCaller(const ::core::Value& value) {
    if (::core::Object* object = value.asObject()) {
        object_ = object;
        serial_ = object->serial();
    } else {
        key_ = unknownKey(value);
        hubKey_ = key_;
    }
}

std::string KvCaller::objectHubKey(std::uint64_t serial) {
    // No text key holds "@": it cannot be mistaken for one.
    char digits[24];
    // Digits are written from the back, lowest first: 407 becomes "@407", and 0 still gives "@0".
    // The buffer has room for the 20 digits of the largest serial plus the mark.
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + serial % 10);
        serial /= 10;
    } while (serial != 0);
    *--p = '@';
    return std::string(p, end);
}

std::string KvCaller::className() const {
    const std::string& k = key();
    // "a.B#7" gives "a.B"; a key without "#" comes back whole.
    return k.substr(0, k.find('#'));
}

std::string KvCaller::idText(const ::core::Value& id) {
    if (id.isText()) return id.asText();
    return id.toString();
}

std::string KvCaller::objectKey(const ::core::Object& object) {
    const std::string& name = KvClassName::of(typeid(object));
    std::string key;
    key.reserve(name.size() + 16);
    key += name;
    key += '#';
    if (auto id = object.getProperty("id")) {
        if (id->isText()) key += id->asText();
        else key += id->toString();
    }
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
