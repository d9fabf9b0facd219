#include "core/Thunks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>
#endif

namespace core {

namespace {

using Map = std::unordered_map<std::uintptr_t, std::uintptr_t>;

#if defined(__linux__)

// A thunk's mangled name is "_ZT", one or two call offsets ("h" offset "_",
// or "v" offset "_" offset "_"; "c" for covariant thunks, which have two),
// then the encoding of the function it stands for.
bool skipNumber(std::string_view& s) {
    if (!s.empty() && s.front() == 'n') s.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
    if (digits == 0 || digits >= s.size() || s[digits] != '_') return false;
    s.remove_prefix(digits + 1);
    return true;
}

bool skipCallOffset(std::string_view& s) {
    if (s.empty()) return false;
    const char kind = s.front();
    s.remove_prefix(1);
    if (kind == 'h') return skipNumber(s);
    if (kind == 'v') return skipNumber(s) && skipNumber(s);
    return false;
}

// The mangled name of the function a thunk named `name` stands for, or
// nothing when `name` is no thunk.
std::string targetName(std::string_view name) {
    if (name.size() < 5 || name.substr(0, 3) != "_ZT") return std::string();
    std::string_view rest = name.substr(3);
    if (rest.front() == 'c') {
        rest.remove_prefix(1);
        if (!skipCallOffset(rest) || !skipCallOffset(rest)) return std::string();
    } else if (rest.front() == 'h' || rest.front() == 'v') {
        if (!skipCallOffset(rest)) return std::string();
    } else {
        return std::string();
    }
    if (rest.empty()) return std::string();
    return "_Z" + std::string(rest);
}

bool readAt(int fd, void* out, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::uintptr_t programBias() {
    std::uintptr_t bias = 0;
    // The first object reported is the program itself.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
            return 1;
        },
        &bias);
    return bias;
}

void readSymbols(Map& map) {
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};

    ElfW(Ehdr) header;
    if (!readAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shnum == 0)
        return;
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!readAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff)) return;
    const std::uintptr_t bias = header.e_type == ET_DYN ? programBias() : 0;

    for (const ElfW(Shdr)& table : sections) {
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size()) continue;
        const ElfW(Shdr)& names = sections[table.sh_link];
        std::vector<ElfW(Sym)> symbols(table.sh_size / sizeof(ElfW(Sym)));
        std::vector<char> text(names.sh_size + 1, '\0');
        if (!readAt(fd, symbols.data(), symbols.size() * sizeof(ElfW(Sym)), table.sh_offset) ||
            !readAt(fd, text.data(), names.sh_size, names.sh_offset))
            continue;
        auto nameOf = [&](const ElfW(Sym)& sym) {
            return sym.st_name < names.sh_size ? std::string_view(text.data() + sym.st_name) : std::string_view();
        };
        auto isFunction = [](const ElfW(Sym)& sym) { return (sym.st_info & 0xf) == STT_FUNC && sym.st_value != 0; };

        // Thunks by the name of their function, then the functions' addresses.
        std::unordered_map<std::string, std::vector<std::uintptr_t>> wanted;
        for (const auto& sym : symbols) {
            if (!isFunction(sym)) continue;
            std::string target = targetName(nameOf(sym));
            if (!target.empty()) wanted[std::move(target)].push_back(static_cast<std::uintptr_t>(sym.st_value));
        }
        if (wanted.empty()) continue;
        std::string key;
        for (const auto& sym : symbols) {
            if (!isFunction(sym)) continue;
            const std::string_view name = nameOf(sym);
            if (name.size() < 3 || name.substr(0, 3) == "_ZT") continue;
            key.assign(name);
            auto it = wanted.find(key);
            if (it == wanted.end()) continue;
            for (std::uintptr_t thunk : it->second) map[thunk + bias] = static_cast<std::uintptr_t>(sym.st_value) + bias;
        }
    }
}

#endif

const Map& thunks() {
    // Read on first use and kept for the run (never torn down: callbacks may
    // be compared while statics are destroyed).
    static const Map* map = [] {
        auto* m = new Map();
#if defined(__linux__)
        readSymbols(*m);
#endif
        return m;
    }();
    return *map;
}

}  // namespace

const void* Thunks::target(const void* code) {
    const Map& map = thunks();
    auto it = map.find(reinterpret_cast<std::uintptr_t>(code));
    return it == map.end() ? code : reinterpret_cast<const void*>(it->second);
}

}  // namespace core
