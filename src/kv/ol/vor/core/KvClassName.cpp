#include "kv/ol/vor/core/KvClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kv::ol::vor::core {

std::string KvClassName::of(const std::type_info& type) {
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

}  // namespace kv::ol::vor::core
