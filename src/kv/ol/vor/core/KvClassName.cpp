#include "kv/ol/vor/core/KvClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace kv::ol::vor::core {

namespace {

std::string dottedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status != 0 || !demangled) return std::string();
    std::string name(demangled.get());
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace

// Each type is read once and its name kept for the run: the hub asks for
// it on every caller key it makes. Names are found first by the address of
// the type's record (no hashing of the mangled name), then, for a type met
// at another address, by the type itself.
const std::string& KvClassName::of(const std::type_info& type) {
    // Kept past the end of the run: static objects may still be filed under
    // their names while the program exits. Nodes never move, so the names
    // handed out stay where they are.
    static auto& names = *new std::unordered_map<std::type_index, std::string>();
    static auto& seen = *new std::unordered_map<const std::type_info*, const std::string*>();
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    if (auto hit = seen.find(&type); hit != seen.end()) return *hit->second;
    auto [it, fresh] = names.try_emplace(std::type_index(type));
    if (fresh) it->second = dottedName(type);
    seen.emplace(&type, &it->second);
    return it->second;
}

}  // namespace kv::ol::vor::core
