/*
 * Turns the level XML into values on existing level records. loadWavesData parses the text and
 * passes the document to loadedWavesData, which finds the root, matches each `lv` element to its
 * record and lets `fill` write the fields. Ids and several kinds are zero-based in the XML and
 * one-based in the records, hence the + 1 and - 1 steps. The callback waits in a static field
 * between the two steps, so only one load can be pending at a time.
 */
#include "gridvale/util/CoreUtil.h"

#include <stdexcept>
#include <string>

#include "core/Num.h"
#include "core/Value.h"
#include "gridvale/data/LevelsData.h"
#include "platform/app/Assets.h"

namespace gridvale::util {

namespace {

using core::Value;

constexpr const char* kLevelFile = "assets/data/waves.xml";

const char* kindName(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_element: return "Element";
        case pugi::node_pcdata: return "PCData";
        case pugi::node_cdata: return "CData";
        case pugi::node_comment: return "Comment";
        case pugi::node_doctype: return "DocType";
        case pugi::node_pi:
        case pugi::node_declaration: return "ProcessingInstruction";
        case pugi::node_document: return "Document";
        case pugi::node_null: break;
    }
    return "Null";
}

// Only elements and documents have children to walk.
void expectParent(const pugi::xml_node& node) {
    if (node.type() == pugi::node_element || node.type() == pugi::node_document) return;
    throw std::runtime_error(std::string("Bad node type, expected Element or Document but found ") +
                             kindName(node.type()));
}

// An attribute as an integer: `absent` when missing, 0 when it holds none.
int integer(const pugi::xml_node& node, const char* name, int absent = 0) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return absent;
    return core::Num::parseInt(attribute.value()).value_or(0);
}

// Joins two attributes into one text range: 2 and 5 give "2-5", and two missing attributes give
// "0-0". The order of the bounds is not checked.
std::string range(const pugi::xml_node& lv, const char* least, const char* most) {
    return core::Num::toString(integer(lv, least)) + "-" + core::Num::toString(integer(lv, most));
}

// Attribute names are lower case in the XML, and `mhp` becomes `moddedHp`. A missing attribute
// becomes 0, so the record has the same keys for each caster.
core::RecordPtr caster(const pugi::xml_node& e) {
    return core::makeRecord({
        {"kind", integer(e, "kind")},
        {"showUp0", integer(e, "showup0")},
        {"showUp1", integer(e, "showup1")},
        {"reappear0", integer(e, "reappear0")},
        {"reappear1", integer(e, "reappear1")},
        {"turnsToCast", integer(e, "turnstocast")},
        {"turnsToHide", integer(e, "turnstohide")},
        {"moddedHp", integer(e, "mhp")},
    });
}

// Enemies of all waves share one flat list, so each record carries its wave number to tell them
// apart.
core::RecordPtr enemy(const pugi::xml_node& e, int wv) {
    return core::makeRecord({
        {"kind", integer(e, "kind")},
        {"delay", integer(e, "delay")},
        {"moddedHp", integer(e, "mhp")},
        {"wv", wv},
    });
}

void fill(core::Record& record, const pugi::xml_node& lv) {
    record.set("bg", integer(lv, "stage") + 1);
    record.set("addedPackedness", integer(lv, "ap"));
    // The default 4 applies only when the attribute is missing; one that is present but holds no
    // integer gives 0.
    record.set("entranceYPerTurn", integer(lv, "eypt", 4));
    record.set("lineages", core::makeList({integer(lv, "sk1") + 1, integer(lv, "sk2") + 1, integer(lv, "sk3") + 1}));
    auto protectees = core::makeList();
    // 0 or a missing attribute means no protectee in that place, so the list holds from none to
    // three kinds. With vip1 = 3, vip2 = 0 and vip3 = 1 it becomes 2, 0.
    for (const char* vip : {"vip1", "vip2", "vip3"})
        if (int kind = integer(lv, vip); kind != 0) protectees->push_back(kind - 1);
    record.set("protectees", protectees);
    record.set("star3thresh_unitsValue", integer(lv, "sttier"));
    record.set("star3thresh_movesTaken", integer(lv, "stmvs"));
    // The XML holds a percentage and the record a fraction: 50 becomes 0.5.
    record.set("star3thresh_protsHealth", integer(lv, "stviph") * 0.01);
    record.set("initial_obs_1s", range(lv, "ib00", "ib01"));
    record.set("initial_obs_2s", range(lv, "ib10", "ib11"));
    record.set("initial_lv1s", range(lv, "ib20", "ib21"));
    record.set("initial_lv2s", range(lv, "ib30", "ib31"));
    record.set("initial_lv3s", range(lv, "ib40", "ib41"));
    auto enemies = core::makeList();
    auto casters = core::makeList();
    // The lists are stored while still empty and filled by the loops below, so the record must
    // share them rather than hold copies.
    record.set("enemies", enemies);
    record.set("casters", casters);

    expectParent(lv);
    for (pugi::xml_node child = lv.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Elements with other names are passed over without an error.
        const std::string name = child.name();
        if (name == "casters") {
            expectParent(child);
            for (pugi::xml_node e = child.first_child(); e; e = e.next_sibling())
                if (e.type() == pugi::node_element) casters->push_back(caster(e));
        } else if (name == "wave") {
            // A wave with id 0, or with no id, is numbered 1.
            const int wv = integer(child, "id") + 1;
            expectParent(child);
            for (pugi::xml_node e = child.first_child(); e; e = e.next_sibling())
                if (e.type() == pugi::node_element) enemies->push_back(enemy(e, wv));
        }
    }
}

}  // namespace

void CoreUtil::loadWavesData(const core::Callback& onLoaded) {
    // Kept before parsing; when reading throws, it stays set until another load replaces it.
    onLoadedWavesData = onLoaded;
    const std::string text = platform::Assets::getText(kLevelFile);
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw std::runtime_error(std::string(kLevelFile) + ": " + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset));
    // Nodes are handles into `document`, which ends with this call, so the records may keep only
    // values read from them.
    loadedWavesData(document);
}

void CoreUtil::loadedWavesData(const pugi::xml_node& document) {
    // Nodes ahead of the root that are not elements, such as comments, are skipped.
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) throw std::runtime_error(std::string(kLevelFile) + ": no root element");

    expectParent(root);
    for (pugi::xml_node lv = root.first_child(); lv; lv = lv.next_sibling()) {
        if (lv.type() != pugi::node_element || std::string(lv.name()) != "lv") continue;
        const int id = integer(lv, "id");
        // The lookup comes before the puzzle and `preconf` test, so even a level that is then
        // skipped must have a record. An `lv` without an id counts as 0 and names level 1.
        core::RecordPtr record = data::LevelsData::levelsDataShim().record(id + 1);
        if (!record)
            throw std::runtime_error(std::string(kLevelFile) + ": lv " + std::to_string(id) + " names level " +
                                     std::to_string(id + 1) + ", which has no level record");
        if (record->get("puzzle").asBool() || record->get("preconf").asBool()) continue;
        fill(*record, lv);
    }

    // The field is emptied before the call, so a callback that starts another load does not have
    // its new callback wiped afterwards.
    core::Callback done = onLoadedWavesData;
    onLoadedWavesData = core::Callback();
    if (done) done.call();
}

}  // namespace gridvale::util
