/*
 * Gathers the entries of a named collection that pass a condition and puts them in order. eval
 * hands a Selector to the installed walker, which feeds it entries, and then sorts the result if a
 * sort property was set. Sorting first turns every entry into a numeric key and then orders
 * positions by those keys, so properties are not read again during the comparisons. The walker is
 * shared by all processors and has to be installed with setWalker before eval can find anything;
 * the condition and sort settings belong to each processor.
 */
#include "kv/ol/vor/query/core/KvQueryProcessor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/Num.h"
#include "kv/ol/vor/query/core/KvQuFilter.h"

namespace kv::ol::vor::query::core {

using ::core::Value;

namespace {
// Null until setWalker is called; eval then returns an empty list. Being a local static, it is
// initialised on first use, whatever the order in which other static objects are built.
KvQueryProcessor::Walker& walker() {
    static KvQueryProcessor::Walker w = nullptr;
    return w;
}

// A total order over keys: NaN first, then by value.
int compareKeys(double a, double b) {
    // Every < or > with NaN is false, which would make NaN look equal to all numbers and break the
    // consistent ordering std::stable_sort requires. Giving NaN a fixed place, equal only to
    // itself, prevents that.
    const bool an = std::isnan(a), bn = std::isnan(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}
}  // namespace

void KvQueryProcessor::setWalker(Walker w) { walker() = w; }

bool KvQueryProcessor::keyBefore(double a, double b) { return compareKeys(a, b) < 0; }

KvQueryProcessor& KvQueryProcessor::where(ntrfaces::KvQueryConditionPtr c) {
    condition = std::move(c);
    return *this;
}

KvQueryProcessor& KvQueryProcessor::sortOn(const std::string& property, const Value& extra) {
    std::string p = property;
    // The dash is only a direction mark and is removed, so "-hp" reads the property "hp" in
    // descending order.
    if (!p.empty() && p[0] == '-') {
        p.erase(0, 1);
        sortReverse = true;
    }
    sortOnProperty = p;
    sortOnExtra = extra;
    return *this;
}

namespace {
// Keeps the entries the condition accepts, in walk order.
class Selector final : public KvQueryProcessor::Visitor {
public:
    Selector(const ntrfaces::IKvQueryCondition* condition, KvQueriableList& result)
        : condition_(condition), result_(result) {}
    void expect(std::size_t entries) override { result_.reserve(entries); }
    void visit(const KvQueriableRef& entry) override {
        // Without a condition every visited entry is kept.
        if (!condition_) {
            result_.push_back(entry);
            return;
        }
        // Copied first: the condition reads properties, which may reach
        // anything.
        KvQueriableRef kept = entry;
        // The object is fetched from the copy and checked, since an entry can read as nothing once
        // its object is gone.
        if (::core::Object* object = kept.object(); object && condition_->accepts(*object))
            result_.push_back(std::move(kept));
    }

private:
    const ntrfaces::IKvQueryCondition* condition_;
    KvQueriableList& result_;
};
}  // namespace

KvQueriableList KvQueryProcessor::eval(std::string_view collection) {
    KvQueriableList result;
    if (walker()) {
        Selector selector(condition.get(), result);
        walker()(collection, selector);
    }
    if (!sortOnProperty.empty()) sortObjects(result);
    return result;
}

void KvQueryProcessor::sortObjects(KvQueriableList& list) {
    if (sortOnProperty == "dist") {
        distSort(list);
        return;
    }
    std::vector<double> keys;
    keys.reserve(list.size());
    for (const auto& ref : list) keys.push_back(keyOf(ref));
    sortByKeys(list, keys);
}

// keys[i] must belong to list[i], so positions are sorted and the list is rebuilt from them
// afterwards. Descending order flips the comparison instead of reversing the result, which keeps
// equal keys in their original order: keys 2, 5, 5 give positions 1, 2, 0.
void KvQueryProcessor::sortByKeys(KvQueriableList& list, const std::vector<double>& keys) const {
    if (list.size() < 2) return;
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = compareKeys(keys[a], keys[b]);
        return sortReverse ? c > 0 : c < 0;
    });
    KvQueriableList sorted;
    sorted.reserve(list.size());
    for (std::size_t i : order) sorted.push_back(list[i]);
    list = std::move(sorted);
}

int KvQueryProcessor::simpleSort(const KvQueriableRef& a, const KvQueriableRef& b) const {
    return compareKeys(keyOf(a), keyOf(b));
}

int KvQueryProcessor::simpleSortReverse(const KvQueriableRef& a, const KvQueriableRef& b) const {
    return -simpleSort(a, b);
}

// Each distance is measured once and also stored on its object. Pointing sortOnProperty at the
// stored value lets simpleSort compare by those distances afterwards. An object without a position
// makes dist_between throw, which ends the sort with the list still in its old order.
void KvQueryProcessor::distSort(KvQueriableList& list) {
    std::vector<double> keys;
    keys.reserve(list.size());
    for (const auto& ref : list) {
        const double d = KvQuFilter::dist_between(ref.value(), sortOnExtra);
        if (auto* q = ref.get()) q->set_sortProperty(Value(d));
        keys.push_back(d);
    }
    sortOnProperty = "sortProperty";
    sortByKeys(list, keys);
}

double KvQueryProcessor::keyOf(const KvQueriableRef& ref) const {
    return sortKey(KvQuFilter::readProperty(ref.value(), sortOnProperty));
}

double KvQueryProcessor::sortKey(const Value& value) {
    if (value.isNumber()) return value.asFloat();
    return parseIntText(value.toString()).value_or(0);
}

std::optional<int> KvQueryProcessor::parseIntText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    bool negative = false;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
        negative = text[j] == '-';
        ++j;
    }
    // The length check comes first so that reading the character after the 0 stays inside the
    // text.
    if (j + 1 < text.size() && text[j] == '0' && (text[j + 1] == 'x' || text[j + 1] == 'X')) {
        std::size_t k = j + 2;
        std::uint32_t v = 0;
        bool any = false;
        while (k < text.size() && std::isxdigit(static_cast<unsigned char>(text[k]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            // Each digit shifts the total by one hexadecimal place: "0x1F" goes from 1 to 1 * 16 +
            // 15 = 31. Unsigned arithmetic wraps, so only the low 32 bits survive in longer
            // numbers.
            v = v * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
            any = true;
            ++k;
        }
        if (!any) return 0;  // "0x" alone: the 0 before the x
        // The bits are read as a signed number: "0xFFFFFFFF" gives -1 and "-0x10" gives -16.
        return static_cast<std::int32_t>(negative ? 0u - v : v);
    }
    // Starts at i, not j, so that the sign is passed on with the digits.
    return ::core::Num::parseInt(std::string_view(text).substr(i));
}

}  // namespace kv::ol::vor::query::core
